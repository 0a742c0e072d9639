/*
 * Builds the how-to-play popup: three lines of text and a button that the popup can fade in on its
 * own. The texts are fixed here, except that the line about walking carries a second wording for
 * left-handed play. The delay and fade time are only handed over; the TutorPopup component does
 * the timing.
 */
#include "content/screens/TutorPopupScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "src/ui/HandedText.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "src/ui/TutorPopup.h"

namespace ink {

namespace {

constexpr float kShowClaimButtonDelay = 2.0f;  // long enough to read the three lines
constexpr float kShowClaimButtonDuration = 0.3f;

eng::GameObject* BuildTutorPopup(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<TutorPopup>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "HOW TO PLAY", {920.0f, 1120.0f}, false);
    frame.title->SetWrap(false);
    frame.title->SetFontSize(88.0f);  // the header size runs past the panel's padding
    eng::GameObject& content = *frame.content;
    const char* lines[] = {"Copy the weapon shown on the panel with one stroke.",
                           "Hold the right side to walk forward, the left side to step back.",
                           "Push your rival off the platform!"};
    float y = 0.0f;
    for (const char* line : lines) {
        eng::Text* text =
            UiKit::Body(content, "Line", line, {{0.5f, 1.0f}, {0.0f, y}, {760.0f, 180.0f}}, UiKit::Tone::OnPanel);
        // Compares addresses, not text, so it picks the second entry by its place. If the lines
        // are reordered, this index must move with the walking line.
        if (line == lines[1]) {
            // The walking sides follow the player's layout.
            auto* handed = text->gameObject().AddComponent<HandedText>();
            handed->rightHanded = line;
            handed->leftHanded = "Hold the left side to walk forward, the right side to step back.";
        }
        // Each line is 180 high, so a step of 200 leaves a gap of 20; the lines start at 0, -200
        // and -400.
        y -= 200.0f;
    }
    eng::Button* close = UiKit::PrimaryButton(content, "Close", "GOT IT", {{0.5f, 0.0f}, {0.0f, 0.0f}, {}});
    popup->closeButton = close;
    // The group sits on the button alone, so its alpha can change without touching the text or the
    // frame.
    popup->claimButtonCanvasGroup = close->gameObject().AddComponent<eng::CanvasGroup>();
    popup->showClaimButtonDelay = kShowClaimButtonDelay;
    popup->showClaimButtonDuration = kShowClaimButtonDuration;
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterTutorPopupScreen() {
    eng::Resources::RegisterTemplate("Screens/TutorPopup", &BuildTutorPopup);
}

}  // namespace ink
