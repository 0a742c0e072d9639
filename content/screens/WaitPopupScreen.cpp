/*
 * Builds the waiting popup from a dimmer, a panel, a line of text and a turning gear. It uses the
 * kit's separate pieces instead of TitledPopup, so it has neither a title nor a close button.
 */
#include "content/screens/WaitPopupScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/core/RotationScript.h"
#include "src/ui/WaitPopup.h"

namespace ink {

namespace {

eng::GameObject* BuildWaitPopup(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<WaitPopup>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Dimmer(root);
    eng::Image* panel = UiKit::Panel(root, "Panel", {{0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 420.0f}});
    eng::GameObject& body = panel->gameObject();
    // Starts empty and is kept in popup->text for its owner to fill. Measured from the panel's
    // bottom it covers 72 to 192, and the spinner slot covers 216 to 356 of the 420 height, so the
    // two stay 24 apart.
    popup->text =
        UiKit::Body(body, "Text", "", {{0.5f, 0.0f}, {0.0f, 72.0f}, {760.0f, 120.0f}}, UiKit::Tone::OnPanel);
    // A turning glyph says that something is under way; it turns about its own centre.
    eng::RectTransform& slot =
        UiKit::Node(body, "SpinnerSlot", {{0.5f, 1.0f}, {0.0f, -64.0f}, {140.0f, 140.0f}});
    // The slot's pivot is at its top edge, as its anchor is. This inner node is anchored at the
    // middle, which puts its pivot in the centre for the rotation.
    eng::RectTransform& spinner =
        UiKit::Node(slot.gameObject(), "Spinner", {{0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f}});
    auto* glyph = spinner.gameObject().AddComponent<eng::Image>();
    glyph->SetSprite(UiKit::Icon("gear"));
    glyph->SetColor(UiKit::kPrimary);
    auto* turn = spinner.gameObject().AddComponent<RotationScript>();
    turn->Z = true;
    turn->speedz = -180.0f;
    AddScreenShowHideAnimator(*popup, body);
    return &root;
}

}  // namespace

void RegisterWaitPopupScreen() {
    eng::Resources::RegisterTemplate("Screens/WaitPopup", &BuildWaitPopup);
}

}  // namespace ink
