/*
 * Builds the chest room popup: a best prize row, a three by three grid of tiles and, at the foot,
 * the keys, the video offer and CONTINUE. Each helper creates its objects, puts a component on
 * them and returns it with its references already set. The screen builder stores those components
 * on the popup, which is how the popup reaches its parts. Nothing here opens a tile or spends a
 * key; this code only lays out and wires.
 */
#include "content/screens/ChestRoomScreen.h"

#include <string>

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "src/chestroom/ChestRoomScreen.h"

namespace ink {

namespace {

// The panel starts under the currency bar; everything of the room, NO THANKS included, is on it, so
// nothing of it lies over the result screen's buttons below the dimmer.
constexpr glm::vec2 kPanelSize{960.0f, 1420.0f};
constexpr float kPanelLift = 35.0f;
constexpr glm::vec2 kOfferSize{832.0f, 320.0f};
constexpr float kBestIconSize = 140.0f;
constexpr float kTileSize = 200.0f;
constexpr float kTileGap = 20.0f;
// The prize row above is 140 high, so the grid starts 24 below it.
constexpr float kGridTop = 164.0f;
constexpr float kKeySize = 120.0f;
constexpr int kTiles = 9;
constexpr int kKeys = 3;
constexpr float kRewardedSeconds = 2.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr eng::Color kClosedTile = eng::Rgb(0xCDEBFA);
constexpr eng::Color kOpenTile = eng::Rgb(0xFFF1C9);

// Tiles are numbered row by row from the top left. Index 5 gives row 1, column 2, so with a step
// of 220 it sits at x = 220, y = -220; the middle column stays at x = 0.
ChestRoomElement* BuildTile(eng::GameObject& grid, int index) {
    const int row = index / 3;
    const int column = index % 3;
    const float step = kTileSize + kTileGap;
    eng::RectTransform& rect =
        UiKit::Node(grid, "Tile" + std::to_string(index),
                    {{0.5f, 1.0f},
                     {(static_cast<float>(column) - 1.0f) * step, -static_cast<float>(row) * step},
                     {kTileSize, kTileSize}});
    eng::GameObject& object = rect.gameObject();
    auto* body = object.AddComponent<eng::Image>();
    body->SetSprite(UiKit::Icon("button"));
    body->SetType(eng::Image::Type::Sliced);
    body->SetColor(kClosedTile);
    auto* button = object.AddComponent<eng::Button>();
    button->SetTargetGraphic(body);
    button->disabledTint = glm::vec4(1.0f);  // a revealed tile keeps its colours
    auto* tile = object.AddComponent<ChestRoomElement>();
    tile->button = button;

    eng::Image* back = UiKit::Panel(object, "Background", UiKit::Fill());
    back->SetColor(kOpenTile);
    // This panel covers the button's own graphic, so it is left out of raycasts and a tap reaches
    // the body beneath.
    back->SetRaycastTarget(false);
    tile->background = back;
    // The face sits high enough that the amount under it never covers it.
    tile->image = UiKit::Glyph(object, "Face", "chest", {{0.5f, 0.5f}, {0.0f, 22.0f}, {120.0f, 120.0f}});
    // The amount spans 4 to 60 above the tile's foot and the face starts at 62, so there are only
    // 2 units to spare if either grows.
    eng::Text* amount = UiKit::Counter(object, "Amount", "", {{0.5f, 0.0f}, {0.0f, 4.0f}, {kTileSize, 56.0f}},
                                       UiKit::Tone::OnPanel);
    tile->text = amount;
    return tile;
}

ChestRoomKeysUI* BuildKeys(eng::GameObject& content) {
    // Three keys of 120 with two gaps of 40 make a row 440 wide. The keys start at 0, 160 and 320,
    // so the last ends exactly at the row's edge; the 40 here and in the loop must change
    // together.
    eng::RectTransform& rect = UiKit::Node(
        content, "Keys", {{0.5f, 0.0f}, {0.0f, 40.0f}, {kKeys * kKeySize + (kKeys - 1) * 40.0f, kKeySize}});
    auto* row = rect.gameObject().AddComponent<ChestRoomKeysUI>();
    for (int i = 0; i < kKeys; ++i) {
        eng::Image* key = UiKit::Glyph(
            rect.gameObject(), "Key" + std::to_string(i), "key",
            {{0.0f, 0.5f}, {static_cast<float>(i) * (kKeySize + 40.0f), 0.0f}, {kKeySize, kKeySize}});
        // One group per key, stored from left to right, lets a key's opacity change without
        // touching its neighbours.
        row->keysGroups.emplace_back(key->gameObject().AddComponent<eng::CanvasGroup>());
    }
    return row;
}

// The video offer: a dark card at the panel's foot, so that the bodiless NO THANKS reads on colour.
ChestRoomRewardedPanel* BuildRewardedPanel(eng::GameObject& content) {
    eng::Image* card = UiKit::Panel(content, "RewardedPanel", {{0.5f, 0.0f}, {0.0f, 0.0f}, kOfferSize});
    card->SetColor(UiKit::kInk);
    eng::GameObject& object = card->gameObject();
    auto* panel = object.AddComponent<ChestRoomRewardedPanel>();
    // The button takes 16 to 166 of the card's 320 height, which leaves 154 below it for NO THANKS
    // and its margin of 12.
    panel->rewardedKeysButton =
        UiKit::VideoButton(object, "RewardedKeysButton", "+3 KEYS",
                           {{0.5f, 1.0f}, {0.0f, -16.0f}, {UiKit::kPrimarySize.x, 150.0f}});
    eng::Button* decline =
        UiKit::DeclineButton(object, "NoThanksButton", "NO THANKS", {{0.5f, 0.0f}, {0.0f, 12.0f}, {}});
    panel->noThanksButton = decline;
    // The group covers the button and its label together, so both fade as one.
    panel->noThanksButtonCanvasGroup = decline->gameObject().AddComponent<eng::CanvasGroup>();
    panel->beforeShowTime = kRewardedSeconds;
    panel->showTime = kFadeSeconds;
    return panel;
}

eng::GameObject* BuildChestRoomScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<ChestRoomScreen>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    eng::GameObject& motion = UiKit::ScreenPanel(root).gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(motion, "CHEST ROOM", kPanelSize, false);
    // The lift goes on the inner panel while the animator below is given the node around it, so
    // the offset and the show and hide motion stay on separate transforms.
    frame.panel->rectTransform().SetAnchoredPosition({0.0f, kPanelLift});
    eng::GameObject& content = *frame.content;

    // The best prize: its caption and picture side by side at the top.
    eng::GameObject& best =
        UiKit::Node(content, "BestReward", {{0.5f, 1.0f}, {0.0f, 0.0f}, {720.0f, kBestIconSize}})
            .gameObject();
    eng::Text* caption = UiKit::Body(best, "Caption", "BEST PRIZE",
                                     {{0.0f, 0.5f}, {0.0f, 0.0f}, {440.0f, 80.0f}}, UiKit::Tone::OnPanel);
    caption->SetFontSize(UiKit::kButtonTextSize);
    caption->SetAlignment(eng::Alignment::MiddleRight);
    // The caption ends at 440 and the icon spans 520 to 660 of the 720 wide row; right alignment
    // keeps the words next to the picture.
    eng::Image* bestIcon =
        UiKit::Glyph(best, "Icon", "chest", {{1.0f, 0.5f}, {-60.0f, 0.0f}, {kBestIconSize, kBestIconSize}});
    popup->bestRewardImage = bestIcon;

    eng::GameObject& grid =
        UiKit::Node(
            content, "Tiles",
            {{0.5f, 1.0f}, {0.0f, -kGridTop}, {3 * kTileSize + 2 * kTileGap, 3 * kTileSize + 2 * kTileGap}})
            .gameObject();
    // The list order matches the tile indices, so element 4 is the centre tile.
    for (int i = 0; i < kTiles; ++i) popup->chestRoomElements.emplace_back(BuildTile(grid, i));

    // The keys, the offer and CONTINUE all stand at the content's foot and would overlap if shown
    // together. None of them is hidden here.
    popup->chestRoomKeys = BuildKeys(content);
    popup->chestRoomRewardedPanel = BuildRewardedPanel(content);
    popup->continueButton = UiKit::PrimaryButton(content, "ContinueButton", "CONTINUE",
                                                 {{0.5f, 0.0f}, {0.0f, 0.0f}, UiKit::kPrimarySize});
    AddScreenShowHideAnimator(*popup, motion);
    return &root;
}

}  // namespace

void RegisterChestRoomScreen() {
    eng::Resources::RegisterTemplate("Screens/ChestRoomScreen", &BuildChestRoomScreen);
}

}  // namespace ink
