#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ink {

// Sends _key on the event bus (no parameters) when _button is clicked; listens while enabled.
class ButtonClickListener : public eng::Component {
public:
    ENG_COMPONENT(ButtonClickListener)

    ButtonClickListener() = default;
    // Copies the key and the button; the click subscription belongs to the original.
    ButtonClickListener(const ButtonClickListener& other)
        : eng::Component(other), _key(other._key), _button(other._button) {}

    std::string _key;
    eng::Ref<eng::Button> _button;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClick();

    eng::Ref<eng::Button> subscribed_;
    eng::ListenerId listener_ = 0;
};

}  // namespace ink
