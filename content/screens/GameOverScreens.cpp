/*
 * Builds three end-of-play screens in code and registers a builder for each under a Resources
 * path. A builder makes the screen's root component, adds a dimmer and a panel, lays widgets out
 * on that panel and stores pointers to them in the component's fields, which is how the screen
 * reaches them afterwards. The two result screens share BuildResultBody for the rewards, claim
 * buttons, chest room offer and confetti; the round-over screen has a title, a continue button and
 * confetti. Positions are offsets from an anchor with y pointing up, so distances from the top
 * edge are negated.
 */
#include "content/screens/GameOverScreens.h"

#include <string>

#include "content/screens/ChooseRewardPanelView.h"
#include "content/screens/ResultProgressView.h"
#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/economy/CurrencyType.h"
#include "src/game/GameSettings.h"
#include "src/ui/results/GameOverDefault.h"
#include "src/ui/results/RewardUIElement.h"
#include "src/ui/results/RoundOverScreen.h"

namespace ink {

namespace {

// Canvas units from the top of the 1080x1920 reference: the currency bar ends near 320.
constexpr float kHeaderTop = 350.0f;
constexpr glm::vec2 kHeaderSize{900.0f, 220.0f};
// The rows stack without touching: the header spans 350 to 570, the cards 620 to 900, the two
// offers 920 to 1070 and the progress bar starts at 1120. The offers' top is computed from
// kCardsTop and kCardSize, but kProgressTop is a separate number, so lowering or enlarging the
// cards means moving it too.
constexpr float kCardsTop = 620.0f;
constexpr glm::vec2 kCardSize{440.0f, 280.0f};
constexpr float kCardGap = 40.0f;
constexpr glm::vec2 kGemsVideoSize{440.0f, 150.0f};
constexpr float kProgressTop = 1120.0f;
constexpr glm::vec2 kProgressSize{900.0f, 200.0f};
constexpr float kIconSize = 120.0f;
constexpr int kConfettiBits = 48;
constexpr float kOfferGlyph = 84.0f;
constexpr eng::Color kKeyColour = eng::Rgb(0xFFB000);

constexpr eng::Color kWinBanner = eng::Rgb(0xFFC93C);
constexpr eng::Color kLoseBanner = eng::Rgb(0x8D99AE);
constexpr eng::Color kConfetti[] = {eng::Rgb(0xFF595E), eng::Rgb(0xFFC93C), eng::Rgb(0x8AC926),
                                    eng::Rgb(0x3A86FF), eng::Rgb(0xB15EFF), eng::Rgb(0x2EC4B6)};

// A white card with the currency icon over its amount in big tabular digits.
RewardUIElement* RewardCard(eng::GameObject& parent, const std::string& name, float x) {
    // x is the card's offset from the panel's centre line. The callers pass plus and minus (440 +
    // 40) / 2 = 240, which leaves exactly kCardGap between the two cards.
    eng::Image* card = UiKit::Panel(parent, name, {{0.5f, 1.0f}, {x, -kCardsTop}, kCardSize});
    eng::GameObject& body = card->gameObject();
    eng::GameObject& iconObject =
        UiKit::Node(body, "Icon", {{0.5f, 1.0f}, {0.0f, -28.0f}, {kIconSize, kIconSize}}).gameObject();
    auto* icon = iconObject.AddComponent<eng::Image>();
    icon->SetRaycastTarget(false);
    icon->SetPreserveAspect(true);
    eng::Text* amount = UiKit::Counter(body, "Amount", "0", {{0.5f, 0.0f}, {0.0f, 24.0f}, {400.0f, 110.0f}},
                                       UiKit::Tone::OnPanel);
    amount->SetFontSize(UiKit::kHeaderSize);
    // The icon has no sprite yet and the amount is a plain "0"; the element keeps pointers to both
    // so that they can be filled in once the reward is known.
    auto* element = body.AddComponent<RewardUIElement>();
    element->rewardText = amount;
    element->rewardImage = icon;
    return element;
}

// Makes a pool of small images, all starting at the centre of a full-screen area, and hands them
// to the UiConfetti component together with a copy of the palette. The width varies by index: i %
// 3 is zero for 0, 3, 6 and so on, so 16 of the 48 bits are 30 wide and the other 32 are 22 wide.
UiConfetti* Confetti(eng::GameObject& parent) {
    eng::GameObject& area = UiKit::FullScreen(*parent.scene().CreateObject("Confetti", &parent.transform())).gameObject();
    auto* confetti = area.AddComponent<UiConfetti>();
    confetti->colors.assign(std::begin(kConfetti), std::end(kConfetti));
    for (int i = 0; i < kConfettiBits; ++i) {
        eng::GameObject& bit =
            UiKit::Node(area, "Bit" + std::to_string(i), {{0.5f, 0.5f}, {0.0f, 0.0f}, {i % 3 ? 22.0f : 30.0f, 14.0f}})
                .gameObject();
        auto* image = bit.AddComponent<eng::Image>();
        image->SetRaycastTarget(false);
        confetti->pieces.push_back(image);
    }
    // Starts inactive, so the idle bits don't sit in a heap at the centre of the screen; the area
    // has to be activated before they can show.
    area.SetActive(false);
    return confetti;
}

// What both result screens share: the dimmer, the reward cards with the gems' own video offer, the
// coins' claim buttons in thumb reach and the celebration.
// Under the coins card, across from the gems' video: the chest room's button once the keys are there,
// else what opens it.
void BuildChestRoomOffer(GameOverScreenBase& screen, eng::GameObject& panel) {
    // The button and the locked notice share this one slot, so only one of them should be visible
    // at a time. Both are left active here; the two lists filled below let the screen switch
    // between them.
    const UiKit::Slot slot{{0.5f, 1.0f}, {-(kCardSize.x + kCardGap) * 0.5f, -(kCardsTop + kCardSize.y + 20.0f)},
                           kGemsVideoSize};
    eng::Button* open = UiKit::PrimaryButton(panel, "ChestRoomButton", "CHEST ROOM", slot);
    open->gameObject().GetComponent<eng::Image>()->SetColor(kKeyColour);
    eng::RectTransform& key =
        UiKit::Node(open->gameObject(), "Key", {{0.0f, 0.5f}, {24.0f, 0.0f}, {kOfferGlyph, kOfferGlyph}});
    auto* keyImage = key.gameObject().AddComponent<eng::Image>();
    keyImage->SetSprite(UiKit::Icon("key"));
    keyImage->SetPreserveAspect(true);
    keyImage->SetRaycastTarget(false);
    if (eng::Text* label = UiKit::LabelOf(*open)) {
        label->SetFontSize(UiKit::kBodySize);
        // The label starts where the key picture ends, at 24 + 84 = 108 from the left edge, so the
        // words can't run under the key.
        label->rectTransform().Stretch(24.0f + kOfferGlyph, 0, 16, 0);
    }
    screen.openChestRoomButton = open;
    screen.objectsActiveChestRoom = {&open->gameObject()};

    eng::GameObject& locked = UiKit::Node(panel, "ChestRoomLocked", slot).gameObject();
    UiKit::Glyph(locked, "Lock", "lock", {{0.0f, 0.5f}, {24.0f, 0.0f}, {kOfferGlyph, kOfferGlyph}},
                 eng::Rgb(0xFFFFFF, 0.8f));
    auto settings = GameSettings::Load();
    // Falls back to 3 keys when the settings can't be loaded. The number is written into the
    // caption once, while the screen is being built.
    const int keys = settings ? settings->maxKeysCount : 3;
    // The width is what the lock leaves over: 440 - 84 - 40 = 316. Anchored 8 from the right edge,
    // the caption begins at 116, just clear of the lock, which ends at 108.
    eng::Text* need = UiKit::Body(locked, "Caption", "CHEST ROOM: " + std::to_string(keys) + " KEYS",
                                  {{1.0f, 0.5f}, {-8.0f, 0.0f}, {kGemsVideoSize.x - kOfferGlyph - 40.0f, 120.0f}});
    need->SetFontSize(UiKit::kSmallSize);
    screen.objectsDisabledChestRoom = {&locked};
}

// Fills the fields that belong to the common base, so it works for either result screen. The
// caller must have made the screen and its panel first, and adds its own title. Each call creates
// new reward objects, so two screens never share a tally.
void BuildResultBody(GameOverScreenBase& screen, eng::GameObject& panel) {
    // The loading popup goes a frame after the next level is built: the menu follows soon after.
    screen.delayToShowMenuAfterLoadingScreen = 0.3f;
    screen.coinsReward = std::make_shared<ResultReward>(CurrencyType::Coins);
    screen.gemsReward = std::make_shared<ResultReward>(CurrencyType::Gems);
    RewardUIElement* coinsCard = RewardCard(panel, "CoinsCard", -(kCardSize.x + kCardGap) * 0.5f);
    RewardUIElement* gemsCard = RewardCard(panel, "GemsCard", (kCardSize.x + kCardGap) * 0.5f);

    ChooseRewardCurrencyPanel* coins = BuildChooseRewardCurrencyPanel(
        panel, "CoinsPanel", {{0.5f, 0.0f}, {0.0f, UiKit::kSafe.bottom}, {}},
        ChooseRewardSettings::Load("Data/ChooseRewardCoins"), "NEXT", false);
    // Ties the claim panel to the card above it, as is done for the gems below; swapping the two
    // cards would pair a currency's claim with the other one's amount.
    coins->rewardElement = coinsCard;
    screen.chooseCoinsRewardCurrencyPanel = coins;

    // The gems have only the video offer: the coins' claim takes any gems left unclaimed with it.
    eng::GameObject& gemsObject = UiKit::Node(panel, "GemsPanel",
                                              {{0.5f, 1.0f},
                                               {(kCardSize.x + kCardGap) * 0.5f, -(kCardsTop + kCardSize.y + 20.0f)},
                                               kGemsVideoSize})
                                      .gameObject();
    auto* gems = gemsObject.AddComponent<ChooseRewardCurrencyPanel>();
    gems->rewardSettings = ChooseRewardSettings::Load("Data/ChooseRewardGems");
    eng::Button* gemsVideo = UiKit::VideoButton(gemsObject, "SpecialClaim", "", {{0.5f, 0.5f}, {0, 0}, kGemsVideoSize});
    gems->specialClaim = AddClaimRewardButton(*gemsVideo, 0.2f);
    gems->specialText = UiKit::LabelOf(*gemsVideo);
    // The button is created with an empty label and gets its wording from the settings. If they
    // failed to load, the label stays empty, and the panel's rewardSettings is null as well.
    if (gems->rewardSettings) ChooseRewardPanelBase::SetText(UiKit::LabelOf(*gemsVideo), gems->rewardSettings->GetSpecialText());
    gems->rewardElement = gemsCard;
    screen.chooseGemsRewardCurrencyPanel = gems;

    BuildChestRoomOffer(screen, panel);
    screen.particles.push_back(Confetti(panel));
}

eng::GameObject* BuildGameOverDefault(eng::Scene& scene, eng::Transform* parent) {
    auto* screen = MakeScreenRoot<GameOverDefault>(scene, parent);
    eng::GameObject& root = screen->gameObject();
    UiKit::Dimmer(root);
    eng::GameObject& panel = UiKit::ScreenPanel(root).gameObject();
    eng::Image* banner = UiKit::Panel(panel, "Header", {{0.5f, 1.0f}, {0.0f, -kHeaderTop}, kHeaderSize});
    screen->headerImage = banner;
    // Winning and losing use the same sprite, the one the panel helper already gave the banner, so
    // the two outcomes differ in the header by colour alone. A separate losing picture would only
    // need a different loseSprite.
    screen->winSprite = banner->sprite();
    screen->loseSprite = banner->sprite();
    screen->winColor = kWinBanner;
    screen->loseColor = kLoseBanner;
    screen->headerText = UiKit::Header(banner->gameObject(), "Title", "VICTORY!", UiKit::Fill());
    BuildResultBody(*screen, panel);
    screen->progressController = BuildResultProgressBar(panel, {{0.5f, 1.0f}, {0.0f, -kProgressTop}, kProgressSize});
    AddScreenShowHideAnimator(*screen, panel);
    return &root;
}

// Like the default result screen, but with a bare title in place of the coloured banner and no
// progress bar. The title isn't stored in the screen, unlike in the other two builders, so
// "BONUS!" is its fixed text.
eng::GameObject* BuildGameOverBonusLevel(eng::Scene& scene, eng::Transform* parent) {
    auto* screen = MakeScreenRoot<GameOverBonusLevel>(scene, parent);
    eng::GameObject& root = screen->gameObject();
    UiKit::Dimmer(root);
    eng::GameObject& panel = UiKit::ScreenPanel(root).gameObject();
    UiKit::Header(panel, "Title", "BONUS!", {{0.5f, 1.0f}, {0.0f, -kHeaderTop}, kHeaderSize});
    BuildResultBody(*screen, panel);
    AddScreenShowHideAnimator(*screen, panel);
    return &root;
}

// Doesn't call BuildResultBody, as this screen has no rewards to claim. It therefore has to add
// its own confetti and sets the title and continue button directly on RoundOverScreen.
eng::GameObject* BuildRoundOverScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* screen = MakeScreenRoot<RoundOverScreen>(scene, parent);
    eng::GameObject& root = screen->gameObject();
    UiKit::Dimmer(root);
    eng::GameObject& panel = UiKit::ScreenPanel(root).gameObject();
    screen->headerText = UiKit::Header(panel, "Title", "YOU WIN!", {{0.5f, 1.0f}, {0.0f, -kHeaderTop}, kHeaderSize});
    screen->continueButton = UiKit::PrimaryButton(
        panel, "Continue", "CONTINUE", {{0.5f, 0.0f}, {0.0f, UiKit::kStartButtonLift}, UiKit::kPrimarySize});
    screen->particles.push_back(Confetti(panel));
    AddScreenShowHideAnimator(*screen, panel);
    return &root;
}

}  // namespace

// Only the function pointers are stored here; no screen is built by this call. The path strings
// are the lookup keys, so code that loads a screen must use exactly the same spelling.
void RegisterGameOverScreens() {
    eng::Resources::RegisterTemplate("Screens/GameOverDefault", &BuildGameOverDefault);
    eng::Resources::RegisterTemplate("Screens/GameOverBonusLevel", &BuildGameOverBonusLevel);
    eng::Resources::RegisterTemplate("Screens/RoundOverScreen", &BuildRoundOverScreen);
}

}  // namespace ink
