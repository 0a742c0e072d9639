#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/scene/Fresh.h"

namespace ink {

// A button that rebuilds the current level when clicked (a debug and retry control).
class ReloadButton : public eng::Component {
public:
    ENG_COMPONENT(ReloadButton)

    ReloadButton() = default;

    void Start() override;
    void OnDestroy() override;

private:
    eng::Fresh<eng::Ref<eng::Button>> button_;
    eng::Fresh<eng::ListenerId> listener_{0};
};

}  // namespace ink
