#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace ink {

// A button that rebuilds the current level when clicked (a debug and retry control).
class ReloadButton : public eng::Component {
public:
    ENG_COMPONENT(ReloadButton)

    ReloadButton() = default;
    // The click subscription belongs to the original.
    ReloadButton(const ReloadButton& other) : eng::Component(other) {}

    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Button> button_;
    eng::ListenerId listener_ = 0;
};

}  // namespace ink
