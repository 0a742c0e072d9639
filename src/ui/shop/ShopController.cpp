/*
 * Runs the shop screen: its sections of skin tiles, their tabs and the colour swatches. Create
 * does the wiring: it subscribes to the sections, connects the buttons, gives tiles their skins
 * and clones a swatch for each player colour. After that currentSectionIndex tracks the open
 * section, which the tabs change through SwitchSectionTo. A skin selected in a section goes
 * straight onto the level's player, and closing the shop calls for the used skin again. Leaving by
 * the back button or a section's play event goes through GameManager.
 */
#include "src/ui/shop/ShopController.h"

#include "engine/log/Log.h"
#include "engine/render/Color.h"
#include "engine/scene/Scene.h"
#include "src/fighters/CharactersSettings.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/StatisticsManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/skins/SkinReward.h"
#include "src/skins/SkinsHandler.h"

namespace ink {

namespace {
// The shop that Instance returns: set by Create, cleared by OnDestroy, and null outside that time.
ShopController*& Current() {
    static ShopController* current = nullptr;
    return current;
}
constexpr eng::Color kTabOpen = eng::Rgb(0xFFFFFF);
constexpr eng::Color kTabClosed = eng::Rgb(0x7AA3B7);
}  // namespace

void ShopController::OnCloned() {
    ScreenBase::OnCloned();
    // Cloning copies the shared pointers, so without this the clone and its source would work on
    // the same section objects and share their open tile and subscriptions.
    for (auto& section : shopSections) section = std::make_shared<ShopSection>(*section);
}

ShopController* ShopController::Instance() {
    return Current();
}

// Null without a level manager, a current level or a player, so SetSkin and SetCurrentSkins check
// it before use.
Character* ShopController::character() const {
    LevelManager* levels = LevelManager::InstanceIfCreated();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    return level ? level->Player() : nullptr;
}

int ShopController::PlayerColorIndex() const {
    return StatisticsManager::Instance().CurrentPlayerColorIndex();
}

eng::Button* ShopController::TabButton(int index) const {
    switch (index) {
        case 0:
            return firstSectionButton.Get();
        case 1:
            return secondSectionButton.Get();
        case 2:
            return thirdSectionButton.Get();
        default:
            return nullptr;  // further tabs are left untinted
    }
}

void ShopController::Create() {
    ScreenBase::Create();
    Current() = this;
    SkinsHandler* skins = SkinsHandler::Instance();
    for (auto& section : shopSections) {
        section->ItemSelected.Subscribe(this, [this](SkinReward& skin) { SetSkin(skin); });
        section->PlayButtonEent.Subscribe(this, [this] { Section_PlayButtonEent(); });
    }
    // Keeps each listener id with its button, because OnDestroy must remove every id from the
    // button that issued it.
    auto listen = [this](const eng::Ref<eng::Button>& button, std::function<void()> f) {
        if (eng::Button* b = button.Get()) listeners_.emplace_back(button, b->AddClickListener(std::move(f)));
    };
    listen(firstSectionButton, [this] { SwitchSectionTo(0); });
    listen(secondSectionButton, [this] { SwitchSectionTo(1); });
    listen(thirdSectionButton, [this] { SwitchSectionTo(2); });
    listen(backButton, [this] { Section_PlayButtonEent(); });

    allShopButtons.clear();
    for (auto& section : shopSections) {
        // -1 stands for no tile, since any index from an earlier list could point at the wrong one
        // in the list built below.
        section->activeButtonIndex = section->oldButtonIndex = -1;
        std::vector<eng::Ref<ShopButton>> buttons;
        if (eng::GameObject* root = section->sectionRoot.Get())
            for (ShopButton* button : root->GetComponentsInChildren<ShopButton>(true)) {
                // A tile that already has a skin keeps it. One whose id finds nothing is logged
                // but stays in the lists, so code that walks them must expect a null skin.
                if (!button->skin && skins) button->skin = skins->GetSkinById(button->skinId);
                if (!button->skin)
                    eng::Log::Warning("shop tile {} names no skin: {}", button->gameObject().name(),
                                      button->skinId);
                buttons.emplace_back(button);
            }
        // Copied here because the next line moves the list away.
        section->sectionShopButtons = buttons;
        allShopButtons.push_back(std::move(buttons));
    }

    const GameManager* game = GameManager::InstanceIfCreated();
    auto settings = game ? game->CharactersSettings() : nullptr;
    ColorUiElement* swatch = coloUiElementTemplate.Get();
    // Without settings, a template or a parent for the clones the shop simply has no swatches, and
    // colorUiElements stays empty.
    if (settings && swatch && colorsRoot) {
        const auto& colors = settings->PlayerColors();
        for (std::size_t k = 0; k < colors.size(); ++k) {
            eng::GameObject* clone =
                gameObject().scene().Instantiate(swatch->gameObject(), &colorsRoot->transform());
            // Activated explicitly, so the template itself can stay hidden in the scene.
            clone->SetActive(true);
            auto* element = clone->GetComponent<ColorUiElement>();
            colorUiElements.emplace_back(element);
            // Swatches are added in colour order, so a swatch's place in colorUiElements equals
            // its colour index. ColorOnOnColorClicked relies on this.
            element->Initialize(colors[k], PlayerColorIndex() == static_cast<int>(k), static_cast<int>(k));
            element->OnColorClicked.Subscribe(this, [this] { ColorOnOnColorClicked(); });
        }
    }
    for (int i = 0; i < static_cast<int>(shopSections.size()); ++i) CloseSection(i);
    SwitchSectionTo(0);
}

void ShopController::OnDestroy() {
    for (auto& [button, id] : listeners_)
        if (eng::Button* b = button.Get()) b->RemoveClickListener(id);
    listeners_.clear();
    // Another shop may have registered itself since; only the one still registered may clear the
    // pointer.
    if (Current() == this) Current() = nullptr;
}

void ShopController::Show() {
    ScreenBase::Show();
    OpenShop();
}

void ShopController::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    CloseShop();
}

void ShopController::OpenShop() {
    if (AdvertisementManager* ads = AdvertisementManager::InstanceIfCreated()) ads->HideBanner();
    // Hides the section roots directly, whatever was open before, so that just the first section
    // is visible afterwards.
    for (auto& section : shopSections)
        if (eng::GameObject* root = section->sectionRoot.Get()) root->SetActive(false);
    // Not SwitchSectionTo, which returns early when section 0 is already the current one and would
    // leave its root hidden.
    OpenSection(0);
    isActive = true;
}

void ShopController::CloseShop() {
    if (AdvertisementManager* ads = AdvertisementManager::InstanceIfCreated()) ads->ShowBanner("");
    // Tiles selected in the shop were put on the player by SetSkin; this brings back the skin in
    // use, so one that was only tried on does not stay.
    SetCurrentSkins();
    CloseSection(currentSectionIndex);
    isActive = false;
}

void ShopController::SwitchSectionTo(int index) {
    if (index == currentSectionIndex) return;
    CloseSection(currentSectionIndex);
    OpenSection(index);
}

// An index out of range is ignored and leaves currentSectionIndex as it was. The tab is optional:
// a section without one still opens.
void ShopController::OpenSection(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shopSections.size()) return;
    shopSections[static_cast<std::size_t>(index)]->EnableSection();
    currentSectionIndex = index;
    if (eng::Button* tab = TabButton(index))
        if (auto* image = tab->gameObject().GetComponent<eng::Image>()) image->SetColor(kTabOpen);
}

// Leaves currentSectionIndex alone, so after CloseShop it still names the section that was open
// last.
void ShopController::CloseSection(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= shopSections.size()) return;
    shopSections[static_cast<std::size_t>(index)]->DisableSection();
    if (eng::Button* tab = TabButton(index))
        if (auto* image = tab->gameObject().GetComponent<eng::Image>()) image->SetColor(kTabClosed);
}

void ShopController::Section_PlayButtonEent() {
    if (GameManager* game = GameManager::InstanceIfCreated()) game->CloseShop();
}

void ShopController::SetSkin(SkinReward& skin) {
    if (Character* fighter = character()) fighter->SetSkin(skin);
}

void ShopController::SetCurrentSkins() {
    if (Character* fighter = character()) fighter->SetUsedSkin();
}

// Runs inside the tapped swatch's event, before the new index is stored. Going from colour 2 to
// colour 5, PlayerColorIndex still returns 2, so swatch 2 is switched off here and swatch 5 then
// switches itself on.
void ShopController::ColorOnOnColorClicked() {
    const int index = PlayerColorIndex();
    // The stored index may exceed the number of swatches, for instance when none were created.
    if (index >= 0 && static_cast<std::size_t>(index) < colorUiElements.size())
        if (ColorUiElement* element = colorUiElements[static_cast<std::size_t>(index)].Get())
            element->SwitchActivity(false);
}

}  // namespace ink
