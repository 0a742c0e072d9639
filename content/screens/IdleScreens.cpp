/*
 * Builds the menu's row of upgrade cards and the offline income popup. The row is built straight
 * into a panel the caller supplies, while the popup is registered as a template and built when its
 * path is requested. Both store pointers to their widgets in the component that drives them. Both
 * entry points register the idle art first, so neither relies on the other having run, and that
 * registration must tolerate being repeated.
 */
#include "content/screens/IdleScreens.h"

#include <string>

#include "content/idle/IdleArt.h"
#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "src/idle/IdleCardUI.h"
#include "src/idle/IdlePopUp.h"
#include "src/idle/IdleUI.h"

namespace ink {

namespace {

constexpr glm::vec2 kCardSize{296.0f, 244.0f};  // low, so the fighter behind shows to the hips
constexpr float kCardGap = 24.0f;
constexpr int kCardCount = 3;
constexpr glm::vec2 kPopupSize{920.0f, 960.0f};
constexpr float kPopupLift = 100.0f;  // clear of START and the cards' price row

IdleCardUI* BuildCard(eng::GameObject& row, int index) {
    // Centres the row on the middle card: indices 0, 1 and 2 give -320, 0 and 320. The 1.0 is the
    // middle index of three cards, so it has to change along with kCardCount.
    const float x = (static_cast<float>(index) - 1.0f) * (kCardSize.x + kCardGap);
    eng::RectTransform& rect =
        UiKit::Node(row, "IdleCard" + std::to_string(index), {{0.5f, 0.0f}, {x, 0.0f}, kCardSize});
    eng::GameObject& card = rect.gameObject();
    auto* tile = card.AddComponent<IdleCardUI>();
    auto* background = card.AddComponent<eng::Image>();
    background->SetType(eng::Image::Type::Sliced);
    // The card begins with its disabled look. The sprite comes from IdleArt, so IdleArt::Register
    // must have run before this, which BuildIdleCards sees to.
    background->SetSprite(IdleArt::Get("idle_card_disabled"));
    auto* button = card.AddComponent<eng::Button>();
    button->SetTargetGraphic(background);
    tile->button = button;
    tile->backgroundImage = background;
    tile->canvasGroup = card.AddComponent<eng::CanvasGroup>();

    eng::RectTransform& icon = UiKit::Node(card, "Icon", {{0.5f, 1.0f}, {0.0f, -12.0f}, {80.0f, 80.0f}});
    auto* iconImage = icon.gameObject().AddComponent<eng::Image>();
    iconImage->SetPreserveAspect(true);
    // The images laid over the card ignore raycasts, so a tap on them reaches the background,
    // which is the button's target graphic.
    iconImage->SetRaycastTarget(false);
    tile->iconImage = iconImage;

    eng::Text* level = UiKit::Body(card, "Level", "", {{0.5f, 1.0f}, {0.0f, -92.0f}, {kCardSize.x - 24, 48}});
    level->SetFontSize(UiKit::kSmallSize + 4.0f);
    level->SetFontStyle(eng::FontStyle::Bold);
    level->SetWrap(false);
    tile->levelInfoText = level;

    // The price: its badge (coin or video) left of the number, centred together under the level.
    eng::RectTransform& price =
        UiKit::Node(card, "Price", {{0.5f, 0.0f}, {0.0f, 12.0f}, {kCardSize.x - 24, 86}});
    auto* plate = price.gameObject().AddComponent<eng::Image>();
    plate->SetSprite(UiKit::Icon("button"));
    plate->SetType(eng::Image::Type::Sliced);
    plate->SetColor(eng::Rgb(0x1D3557, 0.35f));
    plate->SetRaycastTarget(false);
    eng::RectTransform& badge =
        UiKit::Node(price.gameObject(), "Badge", {{0.0f, 0.5f}, {14.0f, 0.0f}, {60, 60}});
    auto* badgeImage = badge.gameObject().AddComponent<eng::Image>();
    badgeImage->SetPreserveAspect(true);
    badgeImage->SetRaycastTarget(false);
    tile->priceImage = badgeImage;
    // The row is 272 wide, so the number spans 74 to 260 and begins exactly where the badge ends,
    // at 14 + 60. Widening either one makes them overlap.
    eng::Text* amount =
        UiKit::Counter(price.gameObject(), "Amount", "", {{1.0f, 0.5f}, {-12.0f, 0.0f}, {186, 80}});
    amount->SetAlignment(eng::Alignment::MiddleCenter);
    tile->priceText = amount;
    return tile;
}

eng::GameObject* BuildIdlePopUp(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<IdlePopUp>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "OFFLINE INCOME", kPopupSize);
    frame.title->SetFontSize(72.0f);
    frame.title->SetWrap(false);
    frame.panel->rectTransform().SetAnchoredPosition({0.0f, kPopupLift});
    eng::GameObject& content = *frame.content;

    eng::Image* coin = UiKit::Glyph(content, "Coin", "coin", {{0.5f, 1.0f}, {0.0f, 0.0f}, {150, 150}});
    // The coin picture doubles as the point the collected currency spawns from, so moving the
    // picture moves that point too.
    popup->currencySpawnPoint = &coin->gameObject();
    eng::Text* income = UiKit::Header(content, "Income", "+ 0", {{0.5f, 1.0f}, {0.0f, -150.0f}, {780, 120}},
                                      UiKit::Tone::OnPanel);
    income->SetFontSize(110.0f);
    // Digits of equal width keep the centred amount from jittering when its value changes.
    income->SetTabularDigits(true);
    income->SetWrap(false);
    popup->incomeText = income;
    popup->collectIncreaseButton =
        UiKit::VideoButton(content, "CollectX3", "COLLECT x3", {{0.5f, 0.0f}, {0.0f, 200.0f}, {700, 180}});

    // The plain collect, under the video offer; it fades in after it.
    eng::Button* collect =
        UiKit::PrimaryButton(content, "Collect", "COLLECT", {{0.5f, 0.0f}, {0.0f, 0.0f}, {480, 150}});
    popup->collectButton = collect;
    // The group sits on the button itself, so one alpha value fades its background and label
    // together.
    popup->noThanksButtonCanvasGroup = collect->gameObject().AddComponent<eng::CanvasGroup>();
    popup->closeButtons = {frame.closeButton};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

// The row's width is 3 * 296 + 2 * 24 = 936, which matches the outer edges of the cards at 320 +
// 148 = 468 either side of the centre. Cards join idleCards from left to right, so a position in
// that list is also the card's index on screen.
IdleUI* BuildIdleCards(eng::GameObject& panel, float bottom) {
    IdleArt::Register();
    const float width = kCardCount * kCardSize.x + (kCardCount - 1) * kCardGap;
    eng::RectTransform& row =
        UiKit::Node(panel, "IdleCards", {{0.5f, 0.0f}, {0.0f, bottom}, {width, kCardSize.y}});
    auto* ui = row.gameObject().AddComponent<IdleUI>();
    for (int i = 0; i < kCardCount; ++i) ui->idleCards.emplace_back(BuildCard(row.gameObject(), i));
    return ui;
}

void RegisterIdlePopUpScreen() {
    IdleArt::Register();
    eng::Resources::RegisterTemplate("Screens/IdlePopUp", &BuildIdlePopUp);
}

}  // namespace ink
