#pragma once
// ColorUiElement: one colour swatch of the shop; a tap dresses the player's fighter in its colour.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/core/Event.h"
#include "src/fighters/PlayerColorInfo.h"

namespace ink {

class ColorUiElement : public eng::Component {
public:
    ENG_COMPONENT(ColorUiElement)

    ColorUiElement() = default;
    ColorUiElement(const ColorUiElement& other)
        : eng::Component(other),
          changeColorButton(other.changeColorButton),
          colorImage(other.colorImage),
          activeObject(other.activeObject),
          disabledObject(other.disabledObject) {}

    Event<> OnColorClicked;
    eng::Ref<eng::Button> changeColorButton;
    eng::Ref<eng::Image> colorImage;
    eng::Ref<eng::GameObject> activeObject, disabledObject;
    int colorIndex = 0;

    void Initialize(const PlayerColorInfo& color, bool isActive, int index);
    void SwitchActivity(bool active);
    void OnColorButtonClicked();
    bool IsSelected() const { return selected_; }

private:
    eng::ListenerId listener_ = 0;
    bool selected_ = false;
};

}  // namespace ink
