/*
 * Builds the chest popup and the chest models it shows, each as its own resource template.
 * RegisterChestScreen ties every path to a builder function. The screen builder stores a spawn
 * point and the OPEN button in the ChestScreen component, and the two models share one helper,
 * differing in name and halo colour.
 */
#include "content/screens/ChestScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/chestroom/ChestScreen.h"
#include "src/chestroom/ChestUiElement.h"

namespace ink {

namespace {

constexpr glm::vec2 kPanelSize{920.0f, 1100.0f};
constexpr float kChestSize = 520.0f;

// A chest model: the chest glyph over a soft halo of its colour.
eng::GameObject* BuildChestModel(eng::Scene& scene, eng::Transform* parent, const char* name,
                                 eng::Color halo) {
    eng::GameObject* root = scene.CreateObject(name, parent);
    UiKit::FullScreen(*root);  // fills the spawn point it is cloned under
    root->AddComponent<ChestUiElement>();
    // Created before the chest glyph, so the chest, a later sibling, draws over it.
    UiKit::Glyph(*root, "Halo", "circle", UiKit::Fill(), halo);
    // The glyph is 520 * 0.8 = 416 units across, so a halo filling the 520-unit spawn point shows
    // 52 units beyond it on each side.
    UiKit::Glyph(*root, "Chest", "chest",
                 {{0.5f, 0.5f}, {0.0f, 0.0f}, {kChestSize * 0.8f, kChestSize * 0.8f}}, UiKit::kWhite);
    return root;
}

eng::GameObject* BuildDefaultChest(eng::Scene& scene, eng::Transform* parent) {
    return BuildChestModel(scene, parent, "DefaultChest", eng::Rgb(0x7EC8F2, 0.45f));
}

eng::GameObject* BuildDailyChest(eng::Scene& scene, eng::Transform* parent) {
    return BuildChestModel(scene, parent, "DailyChest", eng::Rgb(0xFFB000, 0.45f));
}

eng::GameObject* BuildChestScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<ChestScreen>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    // No close button: the chest is there to be opened.
    UiKit::Popup frame = UiKit::TitledPopup(root, "CHEST", kPanelSize, false);
    eng::GameObject& content = *frame.content;
    popup->chestSpawnPoint =
        &UiKit::Node(content, "ChestSpawnPoint", {{0.5f, 1.0f}, {0.0f, -20.0f}, {kChestSize, kChestSize}})
             .gameObject();
    popup->openChestButton = UiKit::PrimaryButton(content, "OpenChestButton", "OPEN",
                                                  {{0.5f, 0.0f}, {0.0f, 48.0f}, UiKit::kPrimarySize});
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterChestScreen() {
    eng::Resources::RegisterTemplate("Screens/ChestScreen", &BuildChestScreen);
    eng::Resources::RegisterTemplate(ChestScreen::kDefaultModel, &BuildDefaultChest);
    // The key is the shared prefix plus the model's own name, so a further model needs its own
    // line here under the same prefix.
    eng::Resources::RegisterTemplate(std::string(ChestScreen::kModelPrefix) + "Daily", &BuildDailyChest);
}

}  // namespace ink
