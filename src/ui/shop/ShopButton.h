#pragma once
// ShopButton: one skin tile of the shop. A tap on the tile opens it (enlarged, with its action
// button); the section decides what a tap does. The tile shows the skin's icon and, by its state, a
// caption or a price.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "src/core/Event.h"
#include "src/ui/shop/TextPanel.h"

namespace ink {

class SkinReward;

class ShopButton : public eng::Component {
public:
    ENG_COMPONENT(ShopButton)

    std::string skinId;                // authored; resolved to the skin when the shop is created
    std::shared_ptr<SkinReward> skin;  // shared with SkinsHandler
    Event<ShopButton&> RootButtonDownEvent;
    Event<ShopButton&> ActionButtonDownEvent;

    eng::Ref<eng::Button> rootButton;
    eng::Ref<eng::Image> rootImage;
    eng::Ref<eng::Image> itemIcon;
    eng::Ref<eng::RectTransform> rootRectTransform;
    eng::Ref<eng::Button> actionButton;
    eng::Ref<TextPanel> textPanel;
    eng::Ref<eng::Image> lockImage;  // a locked skin also carries the lock glyph
    eng::Fresh<bool> isActive{false};
    eng::Fresh<eng::Ref<eng::Animator>> animator;  // found on Awake
    eng::Sprite activeSprite, inactiveSprite;
    eng::Color activeColor{1.0f}, inactiveColor{1.0f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateButton();
    void SwitchToActive();
    void SwitchToInactive();
    void SwitchActiveState(bool active);

private:
    eng::Fresh<eng::ListenerId> rootListener_{0}, actionListener_{0};
};

}  // namespace ink
