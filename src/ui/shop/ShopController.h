#pragma once
// ShopController: the shop screen. Up to three sections of skin tiles switched by tabs, the colour
// swatches of the player's fighter, the name field and the back button. Opening a tile previews its
// skin on the player's fighter; leaving the shop puts the used skin back on.
#include <memory>
#include <vector>

#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/ui/ScreenBase.h"
#include "src/ui/shop/ColorUiElement.h"
#include "src/ui/shop/ShopSection.h"

namespace ink {

class Character;
class SkinReward;

class ShopController : public ScreenBase {
public:
    ENG_COMPONENT(ShopController)

    static ShopController* Instance();

    eng::Ref<eng::Button> firstSectionButton, secondSectionButton, thirdSectionButton;
    eng::Ref<eng::Button> backButton;
    eng::Ref<eng::GameObject> colorsRoot;
    eng::Ref<ColorUiElement> coloUiElementTemplate;
    eng::Fresh<int> currentSectionIndex{0};
    eng::Fresh<bool> isActive{false};
    // Shared so that the component copies; a copy gets sections of its own (OnCloned).
    std::vector<std::shared_ptr<ShopSection>> shopSections;
    eng::Fresh<std::vector<std::vector<eng::Ref<ShopButton>>>> allShopButtons;
    eng::Fresh<std::vector<eng::Ref<ColorUiElement>>> colorUiElements;

    Character* character() const;  // the player's fighter of the current level
    int PlayerColorIndex() const;

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void OnDestroy() override;
    void OnCloned() override;

    void OpenShop();
    void CloseShop();
    void OpenSection(int index);
    void CloseSection(int index);
    void SwitchSectionTo(int index);
    void SetSkin(SkinReward& skin);
    void SetCurrentSkins();
    void ColorOnOnColorClicked();
    void Section_PlayButtonEent();

private:
    eng::Button* TabButton(int index) const;
    eng::Fresh<std::vector<std::pair<eng::Ref<eng::Button>, eng::ListenerId>>> listeners_;
};

}  // namespace ink
