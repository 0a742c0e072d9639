#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/scene/Fresh.h"

namespace ink {

// Sends _key on the event bus (no parameters) when _button is clicked; listens while enabled.
class ButtonClickListener : public eng::Component {
public:
    ENG_COMPONENT(ButtonClickListener)

    ButtonClickListener() = default;

    std::string _key;
    eng::Ref<eng::Button> _button;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    eng::Fresh<eng::Ref<eng::Button>> subscribed_;
    eng::Fresh<eng::ListenerId> listener_{0};
};

}  // namespace ink
