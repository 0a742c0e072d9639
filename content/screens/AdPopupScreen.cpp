#include "content/screens/AdPopupScreen.h"

#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/services/AdPopup.h"

namespace ink {

namespace {

// The ad's art is the game's own placeholder: no brand but ours.
constexpr eng::Color kAdBack = eng::Rgb(0xFF3E6C);
constexpr eng::Color kAdStripe = eng::Rgb(0xFFD23F);

eng::GameObject* BuildAdPopup(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<AdPopup>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    popup->screenCanvas->SetSortingOrder(AdPopup::kSortingOrder);
    eng::GameObject& panel = UiKit::ScreenPanel(root).gameObject();
    // Opaque and full-screen: it also swallows every tap meant for what lies below.
    UiKit::Dimmer(panel)->SetColor(kAdBack);
    eng::Image* stripe = UiKit::Panel(panel, "Stripe", {{0.5f, 0.5f}, {0.0f, 40.0f}, {1000.0f, 620.0f}});
    stripe->SetColor(kAdStripe);
    UiKit::Header(stripe->gameObject(), "Title", "INKBRAWL",
                  {{0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 150.0f}});
    UiKit::Body(stripe->gameObject(), "Pitch", "Draw a weapon. Win the brawl.",
                {{0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 120.0f}}, UiKit::Tone::OnPanel);
    UiKit::Header(stripe->gameObject(), "Call", "PLAY NOW", {{0.5f, 0.0f}, {0.0f, 90.0f}, {900.0f, 150.0f}});

    eng::GameObject& safe = UiKit::SafeArea(panel).gameObject();
    UiKit::Body(safe, "AdMark", "AD", {{0.0f, 1.0f}, {0.0f, 0.0f}, {160.0f, UiKit::kMinTouch}});
    popup->countdownText =
        UiKit::Counter(safe, "Countdown", "5", {{1.0f, 1.0f}, {0.0f, 0.0f}, {160.0f, UiKit::kMinTouch}});
    eng::Button* close = UiKit::RoundButton(safe, "CloseButton", "close", {{1.0f, 1.0f}, {0.0f, 0.0f}, {}});
    popup->closeButton = close;
    popup->closeButtons = {close};
    close->gameObject().SetActive(false);  // it takes the countdown's place when Play's seconds are up
    return &root;
}

}  // namespace

void RegisterAdPopupScreen() {
    eng::Resources::RegisterTemplate("Screens/AdPopup", &BuildAdPopup);
}

}  // namespace ink
