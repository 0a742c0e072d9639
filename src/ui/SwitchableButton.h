#pragma once
// SwitchableButton: an on/off toggle. Each click flips the state, recolours the target graphic
// (activeColor or disabledColor) and reports the new state. The optional stateText says ON or OFF
// as well, because colour is never the only signal.
//
//   auto* music = object->AddComponent<SwitchableButton>();
//   music->stateText = label;
//   music->Initialize(sound.IsMusicEnabled(), [&](bool on) { sound.SetMusicEnabled(on); });
#include <functional>
#include <string>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "engine/scene/Fresh.h"

namespace ink {

class SwitchableButton : public eng::Component {
public:
    ENG_COMPONENT(SwitchableButton)

    SwitchableButton() = default;
    SwitchableButton(const SwitchableButton&);  // the compiler's, made where the referenced types are complete

    // The button clicked (the one on this object when unset) and the graphic recoloured (that
    // button's image when unset).
    eng::Ref<eng::Button> switchableButton;
    eng::Ref<eng::Image> targetGraphics;
    eng::Color activeColor = eng::Rgb(0x2EC4B6);
    eng::Color disabledColor = eng::Rgb(0x8D99AE);
    // Optional: shows onText or offText.
    eng::Ref<eng::Text> stateText;
    std::string onText = "ON";
    std::string offText = "OFF";

    std::function<void(bool)> clickCallback;
    bool isActive = false;

    void Initialize(bool isActive, std::function<void(bool)> clickCallback);
    // Stops listening to the button (a second Initialize does this first, so clicks never count twice).
    void DeInitialize();
    void ApplyActivity();
    void SwitchButtonClicked();

private:
    void ResolveDefaults();
    eng::Fresh<eng::ListenerId> listener_{0};
};

}  // namespace ink
