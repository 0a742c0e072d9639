#pragma once
// IdleCardUI: one upgrade tile of the menu. It shows its card's level, price and state and reports a
// tap; IdleController decides everything.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ink {

class IdleCard;
class IdleDataSO;

class IdleCardUI : public eng::Component {
public:
    ENG_COMPONENT(IdleCardUI)

    IdleCardUI() = default;
    IdleCardUI(const IdleCardUI&) = default;
    ~IdleCardUI() override;

    // Owned by IdleController, which outlives the menu; a copy binds its own.
    eng::Fresh<IdleCard*> cardData{nullptr};
    eng::Ref<eng::Button> button;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::Text> headerText;
    eng::Ref<eng::Text> levelInfoText;
    eng::Ref<eng::Text> priceText;
    eng::Ref<eng::Image> backgroundImage;
    eng::Ref<eng::Image> iconImage;
    eng::Ref<eng::Image> priceImage;
    eng::Ref<eng::Animator> animator;  // optional

    // Sprite names of the idle data are drawn by content; until a resolver is set they read as the
    // engine's code sprites.
    using SpriteResolver = std::function<eng::Sprite(const std::string&)>;
    static void SetSpriteResolver(SpriteResolver resolver);
    static eng::Sprite SpriteNamed(const std::string& name);

    void InitCard(IdleCard* data);
    void UpdateCard();
    void OnClickButton();
    void OnDestroy() override;

private:
    void RemoveListener();
    eng::Fresh<eng::ListenerId> clickListener_{0};
};

}  // namespace ink
