#include "content/screens/SettingsScreen.h"

#include <string>

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/SettingsScreen.h"

namespace ink {

namespace {

constexpr float kRowHeight = 170.0f;
constexpr float kRowStep = kRowHeight + 30.0f;
constexpr glm::vec2 kSwitchSize{260.0f, 150.0f};
// The currency bar and its key row stay in sight around popups: the panel, with the close button
// astride its top edge, starts below them.
constexpr glm::vec2 kPanelSize{920.0f, 1380.0f};
constexpr float kPanelTop = 440.0f;  // from the top of the screen

// A row: the setting's name on the left, its switch on the right.
SwitchableButton* SwitchRow(eng::GameObject& content, const std::string& name, const std::string& label,
                            float top) {
    eng::GameObject& row =
        UiKit::Node(content, name + "Row", {{0.5f, 1.0f}, {0.0f, -top}, {780.0f, kRowHeight}}).gameObject();
    // Long names ("REDUCED MOTION") take two lines rather than run under the switch.
    eng::Text* caption = UiKit::Header(row, "Label", label, {{0.0f, 0.5f}, {0.0f, 0.0f}, {490.0f, kRowHeight}},
                                       UiKit::Tone::OnPanel);
    caption->SetFontSize(UiKit::kCounterSize);
    caption->SetAlignment(eng::Alignment::MiddleLeft);
    eng::Button* button =
        UiKit::PrimaryButton(row, name + "Switch", "ON", {{1.0f, 0.5f}, {0.0f, 0.0f}, kSwitchSize});
    auto* toggle = button->gameObject().AddComponent<SwitchableButton>();
    toggle->stateText = UiKit::LabelOf(*button);
    return toggle;
}

eng::GameObject* BuildSettingsScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<SettingsScreen>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "SETTINGS", kPanelSize);
    eng::RectTransform::Of(frame.panel->gameObject()).Place({0.5f, 1.0f}, {0.0f, -kPanelTop}, kPanelSize);
    popup->musicButton = SwitchRow(*frame.content, "Music", "MUSIC", 40.0f);
    popup->hapticButton = SwitchRow(*frame.content, "Haptics", "HAPTICS", 40.0f + kRowStep);
    popup->leftHandedButton = SwitchRow(*frame.content, "LeftHanded", "LEFT-HANDED", 40.0f + 2 * kRowStep);
    popup->reducedMotionButton = SwitchRow(*frame.content, "ReducedMotion", "REDUCED MOTION", 40.0f + 3 * kRowStep);
    popup->rateButton = UiKit::PrimaryButton(*frame.content, "RateButton", "RATE US",
                                             {{0.5f, 0.0f}, {0.0f, 48.0f}, {560.0f, 170.0f}});
    popup->closeButtons = {frame.closeButton};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterSettingsScreen() {
    eng::Resources::RegisterTemplate("Screens/SettingsScreen", &BuildSettingsScreen);
}

}  // namespace ink
