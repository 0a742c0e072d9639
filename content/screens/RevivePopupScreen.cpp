/*
 * Builds the timed revive offer: a dimmed backdrop, a header, a countdown ring and two buttons,
 * one to claim by video and one to skip. The builder lays out the nodes, then passes the popup the
 * references and timings it needs to run the countdown. Nothing counts down here; the ring starts
 * full and the popup owns the time.
 */
#include "content/screens/RevivePopupScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "src/ui/results/RevivePopup.h"

namespace ink {

namespace {

constexpr float kRingSize = 420.0f;
// Keep the "5" that the seconds label starts with in step with this value.
constexpr float kOfferSeconds = 5.0f;
constexpr float kSkipDelay = 1.5f;  // the video offer is read first
// Delay and fade add up to 1.8 seconds, which has to stay below the offer time for the skip button
// to appear fully before the offer ends.
constexpr float kSkipFade = 0.3f;

eng::GameObject* BuildRevivePopup(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<RevivePopup>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Dimmer(root);
    eng::GameObject& panel = UiKit::ScreenPanel(root).gameObject();
    eng::GameObject& safe = UiKit::SafeArea(panel).gameObject();

    UiKit::Header(safe, "Header", "CONTINUE?", {{0.5f, 0.72f}, {0.0f, 0.0f}, {900.0f, 140.0f}});

    // The ring: a faint full circle under the coloured one that empties as the time runs out.
    eng::GameObject& ring =
        UiKit::Node(safe, "Ring", {{0.5f, 0.5f}, {0.0f, 60.0f}, {kRingSize, kRingSize}}).gameObject();
    auto* back = ring.AddComponent<eng::Image>();
    back->SetSprite(UiKit::Icon("circle"));
    back->SetColor(eng::Rgb(0xFFFFFF, 0.25f));
    eng::GameObject& fillObject = UiKit::Node(ring, "Fill", UiKit::Fill()).gameObject();
    auto* fill = fillObject.AddComponent<eng::Image>();
    fill->SetSprite(UiKit::Icon("circle"));
    fill->SetFilled(eng::Image::FillMethod::Radial360, eng::Image::FillOrigin::Top, 1.0f);
    fill->SetRaycastTarget(false);
    // An ink disc over the fill turns the pie into a ring. It is 80 smaller across than the 420
    // ring, so a band 40 wide stays visible. It must be created after the fill to cover its
    // middle, and it also carries the seconds.
    eng::GameObject& hole =
        UiKit::Node(ring, "Hole", {{0.5f, 0.5f}, {0.0f, 0.0f}, {kRingSize - 80.0f, kRingSize - 80.0f}})
            .gameObject();
    auto* holeImage = hole.AddComponent<eng::Image>();
    holeImage->SetSprite(UiKit::Icon("circle"));
    holeImage->SetColor(UiKit::kInk);
    holeImage->SetRaycastTarget(false);
    eng::Text* seconds = UiKit::Counter(hole, "Seconds", "5", UiKit::Fill());
    seconds->SetFontSize(UiKit::kHeaderSize * 1.5f);

    eng::Button* claim = UiKit::VideoButton(safe, "Revive", "REVIVE", {{0.5f, 0.0f}, {0.0f, 300.0f}, {}});
    eng::Button* skip = UiKit::DeclineButton(safe, "Skip", "NO THANKS", {{0.5f, 0.0f}, {0.0f, 100.0f}, {}});

    popup->claimButton = claim;
    popup->skipButton = skip;
    // The skip button gets its own group so it can fade in by itself, apart from the panel's group
    // that the show and hide animation drives.
    popup->skipCanvasGroup = skip->gameObject().AddComponent<eng::CanvasGroup>();
    popup->timerText = seconds;
    popup->progressImage = fill;
    // Green while there is time, through yellow to red at the end.
    popup->progressColorGradient =
        eng::Gradient({{0.0f, eng::Rgb(0xFF595E)}, {0.5f, eng::Rgb(0xFFC93C)}, {1.0f, eng::Rgb(0x8AC926)}});
    popup->timeToAutoHidePopup = kOfferSeconds;
    popup->delayToShowSkipButton = kSkipDelay;
    popup->timeToShowSkipButton = kSkipFade;
    // The panel is animated and not the root, so the dimmer, a child of the root, does not scale
    // with it.
    AddScreenShowHideAnimator(*popup, panel);
    return &root;
}

}  // namespace

void RegisterRevivePopupScreen() {
    eng::Resources::RegisterTemplate("Screens/RevivePopup", &BuildRevivePopup);
}

}  // namespace ink
