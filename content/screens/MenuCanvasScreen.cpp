#include "content/screens/MenuCanvasScreen.h"

#include "content/levels/LevelTemplates.h"
#include "content/screens/IdleScreens.h"
#include "content/screens/ScreenAnimations.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "src/daily/MissionsBadge.h"
#include "src/game/Level.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/results/LocationProgressUiController.h"
#include "src/ui/results/PlayerLevelUiController.h"
#include "src/ui/results/ProgressController.h"

namespace ink {

namespace {

// Distances from the top of the safe area; the currency bar and its key row sit above the title.
// The stack ends above the head of the fighter standing in the middle.
// Kept tight, so the fighter (a tall skin too) fits between the bonus bar and the idle cards.
// The title starts under the key row; the caption has room for its pulse (x1.3) between them.
constexpr float kTitleTop = 228.0f;
constexpr float kTitleHeight = 116.0f;
constexpr float kTitleSize = 100.0f;
constexpr float kCaptionTop = 350.0f;
constexpr float kCaptionHeight = 88.0f;
constexpr float kRowTop = 444.0f;
constexpr float kRowHeight = 96.0f;
constexpr float kBonusTop = 546.0f;
constexpr float kBonusHeight = 64.0f;
constexpr float kBonusLabelWidth = 150.0f;
constexpr float kBonusWidth = 720.0f;
constexpr float kPictureSize = 96.0f;
constexpr float kBonusSlotSize = 64.0f;
constexpr int kBonusSteps = 4;  // matches between two bonus levels

eng::Image* Picture(eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot,
                    const std::string& icon, glm::vec4 color) {
    return UiKit::Glyph(parent, name, icon, slot, color);
}

LevelType TemplateLevelType(const LevelInfo& info) {
    return LevelTemplateType(info.LevelTemplate);
}

// A location's picture in the row: a ringed disc with the location's initial.
LocationImageUiElement* BuildLocationPicture(eng::GameObject& row) {
    eng::GameObject& node =
        UiKit::Node(row, "LocationImageTemplate", {{0.5f, 0.5f}, {0, 0}, {kPictureSize, kPictureSize}})
            .gameObject();
    auto* element = node.AddComponent<LocationImageUiElement>();
    Picture(node, "Ring", UiKit::Fill(), "circle", UiKit::kWhite);
    eng::RectTransform& inner = UiKit::Node(node, "Picture", UiKit::Fill());
    inner.Stretch(8, 8, 8, 8);
    auto* image = inner.gameObject().AddComponent<eng::Image>();
    image->SetSprite(UiKit::Icon("circle"));
    image->SetPreserveAspect(true);
    image->SetColor(UiKit::kInk);
    image->SetRaycastTarget(false);
    element->locationImage = image;
    eng::Text* initial = UiKit::Header(node, "Initial", "", UiKit::Fill());
    initial->SetFontSize(52.0f);
    initial->SetWrap(false);
    element->locationInitialText = initial;
    node.SetActive(false);
    return element;
}

// One level of the location: a disc sized and tinted by its state, a tick when done, the level's
// own mark (the bonus vault's chest, the boss's crossed blades) when it has one.
LocationProgressUiElement* BuildLevelElement(eng::GameObject& row) {
    eng::RectTransform& rect = UiKit::Node(row, "LevelElementTemplate", {{0.5f, 0.5f}, {0, 0}, {56, 56}});
    eng::GameObject& node = rect.gameObject();
    auto* element = node.AddComponent<LocationProgressUiElement>();
    element->rootObject = &rect;
    eng::Image* main = Picture(node, "Main", UiKit::Fill(), "circle", UiKit::kWhite);
    element->mainImage = main;
    eng::Image* current = Picture(node, "CurrentDot", {{-1, -1}, {0, 0}, {0, 0}}, "circle", UiKit::kWhite);
    current->rectTransform().Stretch(14, 14, 14, 14);
    eng::Image* check = Picture(node, "Check", {{-1, -1}, {0, 0}, {0, 0}}, "check", UiKit::kWhite);
    check->rectTransform().Stretch(10, 10, 10, 10);
    eng::GameObject& markRoot =
        UiKit::Node(node, "LevelImageRoot", {{0.5f, 1.0f}, {0, 30}, {44, 44}}).gameObject();
    element->levelImageRoot = &markRoot;
    element->levelImage = Picture(markRoot, "LevelImage", UiKit::Fill(), "circle", UiKit::kWhite);

    using Level = ElementLevelInfo;
    element->elementLevelInfos = {Level{LevelType::Default, {}, glm::vec3(1.0f)},
                                  Level{LevelType::BonusLevel, UiKit::Icon("chest"), glm::vec3(1.0f)},
                                  Level{LevelType::Boss, UiKit::Icon("close"), glm::vec3(1.15f)}};
    using Progress = ElementProgressInfo;
    element->elementProgressInfos = {
        Progress{ProgressType::Completed, UiKit::kPrimary, {&check->gameObject()}, {60, 60}},
        Progress{ProgressType::Current, UiKit::kVideo, {&current->gameObject()}, {84, 84}},
        Progress{ProgressType::Disabled, eng::Rgb(0xFFFFFF, 0.45f), {}, {52, 52}}};
    current->SetColor(UiKit::kWhite);
    node.SetActive(false);
    return element;
}

// The bonus-level bar: a short track with one step per match and the vault's chest at its end.
BonusLevelProgressController* BuildBonusBar(eng::GameObject& safe) {
    eng::RectTransform& root =
        UiKit::Node(safe, "BonusLevelProgress", {{0.5f, 1.0f}, {0, -kBonusTop}, {kBonusWidth, kBonusHeight}});
    auto* bar = root.gameObject().AddComponent<BonusLevelProgressController>();
    bar->fillDelay = 0.0f;
    bar->fillDuration = 0.4f;
    eng::Text* label = UiKit::Body(root.gameObject(), "Label", "BONUS",
                                   {{0.0f, 0.5f}, {0, 0}, {kBonusLabelWidth, kBonusHeight}});
    label->SetFontSize(UiKit::kSmallSize);
    label->SetFontStyle(eng::FontStyle::Bold);
    label->SetWrap(false);
    label->SetAlignment(eng::Alignment::MiddleLeft);
    const float trackLeft = kBonusLabelWidth + 8.0f;
    const float trackWidth = kBonusWidth - trackLeft - kBonusSlotSize * 0.5f;
    eng::RectTransform& track =
        UiKit::Node(root.gameObject(), "Track", {{0.0f, 0.5f}, {trackLeft, 0}, {trackWidth, 28}});
    auto* trackImage = track.gameObject().AddComponent<eng::Image>();
    trackImage->SetColor(eng::Rgb(0x1D3557, 0.35f));
    trackImage->SetRaycastTarget(false);
    eng::RectTransform& fill = UiKit::Node(track.gameObject(), "Fill", UiKit::Fill());
    fill.Stretch(5, 5, 5, 5);
    auto* fillImage = fill.gameObject().AddComponent<eng::Image>();
    fillImage->SetColor(eng::Rgb(0xFFC93C));
    fillImage->SetFilled(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left, 0.0f);
    fillImage->SetRaycastTarget(false);
    bar->resultProgress = fillImage;
    for (int i = 0; i < kBonusSteps; ++i) {
        const bool last = i + 1 == kBonusSteps;
        const float size = last ? kBonusSlotSize : 40.0f;
        const float x = trackLeft + trackWidth * static_cast<float>(i + 1) / kBonusSteps - size * 0.5f;
        eng::GameObject& node = UiKit::Node(root.gameObject(), "Step" + std::to_string(i),
                                            {{0.0f, 0.5f}, {x, 0.0f}, {size, size}})
                                    .gameObject();
        auto* step = node.AddComponent<ProgressRewardElementBase>();
        eng::Image* open = Picture(node, "Open", UiKit::Fill(), "circle", UiKit::kWhite);
        eng::Image* done = Picture(node, "Done", UiKit::Fill(), "circle", UiKit::kPrimary);
        step->inProgressObjects = {&open->gameObject()};
        step->completeObjects = {&done->gameObject()};
        if (last) {
            Picture(node, "Chest", {{0.5f, 0.5f}, {0, 0}, {44, 44}}, "chest", glm::vec4(1.0f));
        } else {
            eng::Image* tick = Picture(node, "Check", UiKit::Fill(), "check", UiKit::kWhite);
            tick->rectTransform().Stretch(8, 8, 8, 8);
            step->completeObjects.emplace_back(&tick->gameObject());
        }
        bar->progressRewardElementBases.emplace_back(step);
    }
    return bar;
}

eng::GameObject* BuildMenuCanvas(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject(MenuCanvas::StaticTypeName(), parent);
    auto* canvas = root->AddComponent<eng::Canvas>();
    auto* menu = root->AddComponent<MenuCanvas>();
    menu->screenCanvas = canvas;
    eng::GameObject& panel = UiKit::ScreenPanel(*root).gameObject();
    eng::GameObject& safe = UiKit::SafeArea(panel).gameObject();

    eng::Text* title =
        UiKit::Header(safe, "Title", "INKBRAWL", {{0.5f, 1.0f}, {0, -kTitleTop}, {952, kTitleHeight}});
    title->SetFontSize(kTitleSize);
    title->SetOutline(true, UiKit::kInk, 6.0f);
    title->SetWrap(false);

    // The player's level; it pulses about its centre when a win raised it.
    eng::Text* caption =
        UiKit::Header(safe, "LevelCaption", "",
                      {{0.5f, 1.0f}, {0, -kCaptionTop - kCaptionHeight * 0.5f}, {952, kCaptionHeight}});
    caption->rectTransform().SetPivot({0.5f, 0.5f});
    caption->SetFontSize(64.0f);
    caption->SetWrap(false);
    auto* level = caption->gameObject().AddComponent<PlayerLevelUiController>();
    level->levelText = caption;
    menu->levelUiController = level;

    // The location row: this location's picture, its levels, the next location's picture.
    eng::RectTransform& row =
        UiKit::Node(safe, "LocationRow", {{0.5f, 1.0f}, {0, -kRowTop}, {952, kRowHeight}});
    auto* layout = row.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    layout->spacing = 18.0f;
    layout->childAlignment = eng::Alignment::MiddleCenter;
    auto* locations = row.gameObject().AddComponent<LocationProgressUiController>();
    locations->progressElementsRoot = &row;
    locations->locationImageTemplate = BuildLocationPicture(row.gameObject());
    locations->progressUiElementTemplate = BuildLevelElement(row.gameObject());

    menu->progressController = BuildBonusBar(safe);

    // Side buttons sit at mid height, clear of the fighter in the middle; settings on the right.
    // Settings and missions share the right side as a pair centred at mid height, clear of the bonus
    // bar above and the upgrade cards below.
    constexpr float kRightPairOffset = (UiKit::kSideButtonSize + 40.0f) * 0.5f;
    menu->settingsButton =
        UiKit::RoundButton(safe, "SettingsButton", "gear", {{1.0f, 0.5f}, {0, kRightPairOffset}, {}});
    menu->shopButton = UiKit::RoundButton(safe, "ShopButton", "cart", {{0.0f, 0.5f}, {0, 0}, {}});
    // Missions under settings, with a badge on its corner while a mission waits for its claim.
    menu->missionsButton =
        UiKit::RoundButton(safe, "MissionsButton", "list", {{1.0f, 0.5f}, {0, -kRightPairOffset}, {}});
    {
        eng::GameObject& button = menu->missionsButton->gameObject();
        eng::Image* badge =
            UiKit::Glyph(button, "Badge", "circle", {{1.0f, 1.0f}, {14.0f, 14.0f}, {64.0f, 64.0f}}, eng::Rgb(0xFF595E));
        eng::Text* mark = UiKit::Header(badge->gameObject(), "Mark", "!", UiKit::Fill());
        mark->SetFontSize(UiKit::kBodySize);
        auto* watcher = button.AddComponent<MissionsBadge>();
        watcher->badge = &badge->gameObject();
        badge->gameObject().SetActive(false);
    }
    // The upgrade tiles stand above the start button.
    BuildIdleCards(panel, UiKit::kStartButtonLift + UiKit::kPrimarySize.y + 36.0f);
    // START: centred, its lower edge 260 above the bottom of the screen (not the safe area).
    menu->startGameButton = UiKit::PrimaryButton(
        panel, "StartButton", "START", {{0.5f, 0.0f}, {0, UiKit::kStartButtonLift}, UiKit::kPrimarySize});

    AddScreenShowHideAnimator(*menu, panel);
    return root;
}

}  // namespace

void RegisterMenuCanvasScreen() {
    LocationProgressUiElement::SetLevelTypeResolver(&TemplateLevelType);
    eng::Resources::RegisterTemplate("Screens/MenuCanvas", &BuildMenuCanvas);
}

}  // namespace ink
