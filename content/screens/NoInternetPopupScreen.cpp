/*
 * Builds the no-connection popup from a titled frame, one line of body text and an OK button, and
 * registers the builder under its template path so the screen can be created by name.
 */
#include "content/screens/NoInternetPopupScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/ui/NoInternetPopup.h"

namespace ink {

namespace {

eng::GameObject* BuildNoInternetPopup(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<NoInternetPopup>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "NO INTERNET", {920.0f, 760.0f});
    UiKit::Body(*frame.content, "Text", "Finding a rival needs a connection. Connect and press START again.",
                {{0.5f, 1.0f}, {0.0f, 0.0f}, {760.0f, 220.0f}}, UiKit::Tone::OnPanel);
    eng::Button* ok = UiKit::PrimaryButton(*frame.content, "Ok", "OK", {{0.5f, 0.0f}, {0.0f, 0.0f}, {}});
    // The frame's own close button and OK go into the same list, so both dismiss the popup and
    // neither retries the match from here.
    popup->closeButtons = {frame.closeButton, ok};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterNoInternetPopupScreen() {
    eng::Resources::RegisterTemplate("Screens/NoInternetPopup", &BuildNoInternetPopup);
}

}  // namespace ink
