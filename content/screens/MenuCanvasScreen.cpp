#include "content/screens/MenuCanvasScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "src/ui/MenuCanvas.h"

namespace ink {

namespace {

// Distances from the top of the safe area; the currency bar and its key row sit above the title.
constexpr float kTitleTop = 250.0f;
constexpr float kCaptionTop = 420.0f;
constexpr float kLocationTop = 540.0f;
constexpr float kRowTop = 610.0f;

eng::GameObject* BuildDot(eng::GameObject& row) {
    eng::GameObject& dot = UiKit::Node(row, "DotTemplate", {{0.5f, 0.5f}, {0, 0}, {48, 48}}).gameObject();
    auto circle = [](eng::GameObject& parent, const char* name, float inset) {
        eng::RectTransform& rect = UiKit::Node(parent, name, UiKit::Fill());
        rect.Stretch(inset, inset, inset, inset);
        auto* image = rect.gameObject().AddComponent<eng::Image>();
        image->SetSprite(UiKit::Icon("circle"));
        image->SetRaycastTarget(false);
        return image;
    };
    circle(dot, "Ring", 0.0f);
    circle(dot, "Fill", 10.0f);
    eng::Image* check = circle(dot, "Check", 9.0f);
    check->SetSprite(UiKit::Icon("check"));
    dot.SetActive(false);
    return &dot;
}

eng::GameObject* BuildMenuCanvas(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject(MenuCanvas::StaticTypeName(), parent);
    auto* canvas = root->AddComponent<eng::Canvas>();
    auto* menu = root->AddComponent<MenuCanvas>();
    menu->screenCanvas = canvas;
    eng::GameObject& panel = UiKit::ScreenPanel(*root).gameObject();
    eng::GameObject& safe = UiKit::SafeArea(panel).gameObject();

    eng::Text* title = UiKit::Header(safe, "Title", "INKBRAWL", {{0.5f, 1.0f}, {0, -kTitleTop}, {952, 150}});
    title->SetFontSize(120.0f);
    title->SetOutline(true, UiKit::kInk, 6.0f);
    title->SetWrap(false);

    eng::Text* caption =
        UiKit::Header(safe, "LevelCaption", "", {{0.5f, 1.0f}, {0, -kCaptionTop}, {952, 110}});
    caption->SetFontSize(72.0f);
    caption->SetWrap(false);
    menu->levelText = caption;
    eng::Text* location =
        UiKit::Body(safe, "LocationName", "", {{0.5f, 1.0f}, {0, -kLocationTop}, {952, 60}});
    location->SetFontStyle(eng::FontStyle::Bold);
    menu->locationText = location;
    eng::RectTransform& row = UiKit::Node(safe, "LocationRow", {{0.5f, 1.0f}, {0, -kRowTop}, {952, 90}});
    menu->locationRow = &row;
    menu->locationDotTemplate = BuildDot(row.gameObject());

    // Side buttons sit at mid height, clear of the fighter in the middle; settings on the right.
    menu->settingsButton = UiKit::RoundButton(safe, "SettingsButton", "gear", {{1.0f, 0.5f}, {0, 0}, {}});
    // START: centred, its lower edge 260 above the bottom of the screen (not the safe area).
    menu->startGameButton = UiKit::PrimaryButton(
        panel, "StartButton", "START", {{0.5f, 0.0f}, {0, UiKit::kStartButtonLift}, UiKit::kPrimarySize});

    AddScreenShowHideAnimator(*menu, panel);
    return root;
}

}  // namespace

void RegisterMenuCanvasScreen() {
    eng::Resources::RegisterTemplate("Screens/MenuCanvas", &BuildMenuCanvas);
}

}  // namespace ink
