#pragma once
// ColorUiElement: one colour swatch of the shop; a tap dresses the player's fighter in its colour.
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/core/Event.h"
#include "src/fighters/PlayerColorInfo.h"

namespace ink {

class ColorUiElement : public eng::Component {
public:
    ENG_COMPONENT(ColorUiElement)

    Event<> OnColorClicked;
    eng::Ref<eng::Button> changeColorButton;
    eng::Ref<eng::Image> colorImage;
    eng::Ref<eng::GameObject> activeObject, disabledObject;
    eng::Fresh<int> colorIndex{0};  // set by Initialize

    void Initialize(const PlayerColorInfo& color, bool isActive, int index);
    void SwitchActivity(bool active);
    void OnColorButtonClicked();
    bool IsSelected() const { return selected_; }

private:
    eng::Fresh<eng::ListenerId> listener_{0};
    eng::Fresh<bool> selected_{false};
};

}  // namespace ink
