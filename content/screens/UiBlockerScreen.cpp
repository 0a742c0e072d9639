/*
 * Builds the screen that catches taps while the rest of the interface is blocked: a canvas with
 * the UiBlocker on it and one cover image.
 */
#include "content/screens/UiBlockerScreen.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "src/ui/UiBlocker.h"

namespace ink {

namespace {

eng::GameObject* BuildUiBlocker(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject(UiBlocker::StaticTypeName(), parent);
    root->AddComponent<eng::Canvas>();
    auto* blocker = root->AddComponent<UiBlocker>();
    eng::GameObject* cover = scene.CreateObject("Cover", &root->transform());
    // Zero margins matter: a strip left uncovered at an edge would let taps through to what lies
    // below.
    eng::RectTransform::Of(*cover).Stretch(0, 0, 0, 0);
    // A faint dim: the tap is swallowed, and the player sees that it was.
    cover->AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.25f});
    // The canvas was added above, so this lookup finds it.
    blocker->screenCanvas = root->GetComponent<eng::Canvas>();
    return root;
}

}  // namespace

void RegisterUiBlockerScreen() {
    eng::Resources::RegisterTemplate("Screens/UiBlocker", &BuildUiBlocker);
}

}  // namespace ink
