/*
 * Builds the popup that shows an ad report and registers its builder under a template path. The
 * builder makes the frame first, then hands the popup component pointers to the text and close
 * button inside it.
 */
#include "content/screens/AdDebuggerScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/services/AdDebuggerPopup.h"

namespace ink {

namespace {

eng::GameObject* BuildAdDebugger(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<AdDebuggerPopup>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "ADS", {920.0f, 900.0f});
    eng::Text* report = UiKit::Body(*frame.content, "Report", "", UiKit::Fill(), UiKit::Tone::OnPanel);
    // The text fills the whole content area, so a report starts at its top left corner.
    report->SetAlignment(eng::Alignment::UpperLeft);
    popup->reportText = report;
    popup->closeButtons = {frame.closeButton};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterAdDebuggerScreen() {
    eng::Resources::RegisterTemplate("Screens/AdDebuggerPopup", &BuildAdDebugger);
}

}  // namespace ink
