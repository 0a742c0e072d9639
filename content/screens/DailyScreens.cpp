/*
 * Builds the daily reward popup and the missions popup as resource templates. Each builder creates
 * the object tree and stores pointers to its parts in the screen's components, which then have the
 * texts, icons and fills to work on. Both read a data table while building, to fit the layout to
 * the number of days or of mission kinds, and fall back to a fixed count when the table can't be
 * loaded. The missions popup gets one row as a template, while the reward popup gets its full set
 * of day panels at once.
 */
#include "content/screens/DailyScreens.h"

#include <algorithm>
#include <string>

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/resources/Resources.h"
#include "src/daily/DailyMissionScreen.h"
#include "src/daily/DailyMissionSettings.h"
#include "src/daily/DailyRewardScreen.h"
#include "src/economy/RewardAssets.h"
#include "src/game/DataAssets.h"
#include "src/ui/results/ProgressRewardElement.h"

namespace ink {

namespace {

// [SECTION] The daily reward screen
constexpr int kDayColumns = 4;
constexpr int kDayPanels = 16;  // room for the authored sequence (at least 14 days)
constexpr glm::vec2 kDaySize{194.0f, 214.0f};
constexpr float kDayGap = 16.0f;
constexpr glm::vec2 kRewardPopupSize{952.0f, 1540.0f};  // the height follows the days
constexpr float kPopupDrop = -70.0f;  // clear of the currency bar at the top
constexpr eng::Color kTodayColor = eng::Rgb(0x2EC4B6);
constexpr eng::Color kOtherDayColor = eng::Rgb(0xE4ECF4);

// Places a day by its zero-based index, filling rows from the left. The grid's origin is its
// upper-left corner and y grows upwards, hence the negative rows: index 5 is column 1, row 1, at x
// = 210, y = -230.
DailyRewardElement* BuildDay(eng::GameObject& grid, int index) {
    const int column = index % kDayColumns;
    const int row = index / kDayColumns;
    const float x = static_cast<float>(column) * (kDaySize.x + kDayGap);
    const float y = -static_cast<float>(row) * (kDaySize.y + kDayGap);
    eng::RectTransform& rect =
        UiKit::Node(grid, "Day" + std::to_string(index + 1), {{0.0f, 1.0f}, {x, y}, kDaySize});
    // Pulse about the middle, not the corner it is pinned by.
    rect.SetPivot({0.5f, 0.5f});
    // Moving the pivot alone would shift the panel by half its size, so the position moves by the
    // same half. Index 5 goes from its corner (210, -230) to its centre (307, -337) and covers the
    // same area.
    rect.SetAnchoredPosition({x + kDaySize.x * 0.5f, y - kDaySize.y * 0.5f});
    eng::GameObject& day = rect.gameObject();
    auto* element = day.AddComponent<DailyRewardElement>();
    auto* panel = day.AddComponent<eng::Image>();
    panel->SetSprite(UiKit::Icon("button"));
    panel->SetType(eng::Image::Type::Sliced);
    panel->SetColor(kOtherDayColor);
    // The day panels are for display; CLAIM is the control on this screen, so they take no
    // presses.
    panel->SetRaycastTarget(false);
    element->panel = panel;
    eng::Text* dayText =
        UiKit::Body(day, "DayText", "Day", {{0.5f, 1.0f}, {0.0f, -8.0f}, {kDaySize.x - 16, 52}}, UiKit::Tone::OnPanel);
    dayText->SetFontSize(UiKit::kSmallSize);
    dayText->SetFontStyle(eng::FontStyle::Bold);
    dayText->SetAlignment(eng::Alignment::MiddleCenter);
    dayText->SetWrap(false);
    element->dayText = dayText;
    eng::GameObject& iconObject = UiKit::Node(day, "Icon", {{0.5f, 0.5f}, {0.0f, -2.0f}, {96, 96}}).gameObject();
    auto* icon = iconObject.AddComponent<eng::Image>();
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    element->image = icon;
    eng::Text* info =
        UiKit::Counter(day, "InfoText", "", {{0.5f, 0.0f}, {0.0f, 6.0f}, {kDaySize.x - 16, 52}}, UiKit::Tone::OnPanel);
    info->SetFontSize(UiKit::kSmallSize);
    info->SetAlignment(eng::Alignment::MiddleCenter);
    info->SetWrap(false);
    element->infoText = info;
    // A tick on the days already received.
    // On the icon's lower right, clear of the texts.
    eng::Image* tick =
        UiKit::Glyph(day, "Received", "check", {{0.5f, 0.5f}, {52.0f, -30.0f}, {60, 60}}, UiKit::kPrimary);
    element->receivedMark = &tick->gameObject();
    // Starts off, so a new panel reads as not yet received until receivedMark is switched on.
    tick->gameObject().SetActive(false);
    return element;
}

eng::GameObject* BuildDailyRewardScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<DailyRewardScreen>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    // The panel fits the authored days: rows of four, then CLAIM.
    auto data = RewardAssets::LoadTable<DailyRewardDataSO>(DailyRewardDataSO::kAssetPath);
    // A missing table counts as 16 days, an empty one as 1 and a longer one as 16. The lower bound
    // keeps at least one row, so the height below can't go negative.
    const int days = std::clamp(data ? static_cast<int>(data->rewards.size()) : kDayPanels, 1, kDayPanels);
    // Integer division rounded up, so a part-filled row still gets its full height: 14 days give
    // (14 + 3) / 4 = 4 rows.
    const int rows = (days + kDayColumns - 1) / kDayColumns;
    // Gaps lie between rows, hence one fewer than the rows: 4 * 214 + 3 * 16 = 904.
    const float gridHeight = rows * kDaySize.y + (rows - 1) * kDayGap;
    // The 520 beyond the grid leaves room for the title and the 170-unit CLAIM button; 14 days
    // give a panel 1424 high.
    const glm::vec2 panelSize{kRewardPopupSize.x, gridHeight + 520.0f};
    UiKit::Popup frame = UiKit::TitledPopup(root, "DAILY REWARD", panelSize, false);
    frame.title->SetFontSize(80.0f);  // the header size runs past the panel's title box
    frame.title->SetWrap(false);
    frame.panel->rectTransform().SetAnchoredPosition({0.0f, kPopupDrop});
    eng::GameObject& content = *frame.content;
    // 4 * 194 + 3 * 16 = 824, which leaves 64 on each side of the 952-wide panel.
    const float gridWidth = kDayColumns * kDaySize.x + (kDayColumns - 1) * kDayGap;
    eng::GameObject& grid =
        UiKit::Node(content, "Days", {{0.5f, 1.0f}, {0.0f, 0.0f}, {gridWidth, gridHeight}}).gameObject();
    // Both states share one sprite, so it is the colour below, not the shape, that sets today's
    // panel apart.
    popup->elementActiveSprite = UiKit::Icon("button");
    popup->elementInactiveSprite = UiKit::Icon("button");
    popup->elementActiveColor = kTodayColor;
    popup->elementInactiveColor = kOtherDayColor;
    // The panels are added in day order, so rewardElements[i] is day i + 1. Sixteen are made
    // whatever the table holds, while the grid was sized for the clamped day count.
    for (int i = 0; i < kDayPanels; ++i) popup->rewardElements.emplace_back(BuildDay(grid, i));
    popup->claimButton = UiKit::PrimaryButton(content, "ClaimButton", "CLAIM",
                                              {{0.5f, 0.0f}, {0.0f, 0.0f}, {560.0f, 170.0f}});
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

// [SECTION] The missions screen
constexpr glm::vec2 kMissionsPopupSize{952.0f, 1420.0f};
constexpr glm::vec2 kRowSize{824.0f, 290.0f};
constexpr float kRowGap = 24.0f;
constexpr glm::vec2 kActionSize{300.0f, 140.0f};
constexpr eng::Color kTrackColor = eng::Rgb(0x1D3557, 0.15f);
constexpr eng::Color kRowColor = eng::Rgb(0xF1F5F9);
constexpr eng::Color kOpenSlotColor = eng::Rgb(0xC9D6E3);

// Builds a sliced track with a fill inset by 6 units, so a rim of the track shows around it.
// Returns the fill, since its amount is what the caller's component changes; the track goes out
// through the last parameter unless that is null.
eng::Image* Bar(eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot, eng::Color fillColor,
                eng::Image** track) {
    eng::RectTransform& rect = UiKit::Node(parent, name, slot);
    auto* back = rect.gameObject().AddComponent<eng::Image>();
    back->SetSprite(UiKit::Icon("button"));
    back->SetType(eng::Image::Type::Sliced);
    back->SetColor(kTrackColor);
    back->SetRaycastTarget(false);
    if (track) *track = back;
    eng::RectTransform& fill = UiKit::Node(rect.gameObject(), "Fill", UiKit::Fill());
    fill.Stretch(6, 6, 6, 6);
    auto* image = fill.gameObject().AddComponent<eng::Image>();
    image->SetColor(fillColor);
    // Starts empty and grows from the left as the fill amount rises from 0 to 1.
    image->SetFilled(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left, 0.0f);
    image->SetRaycastTarget(false);
    return image;
}

// Builds one mission row in two columns, the target and progress on the left and the reward over
// the action button on the right. Target, count and amount hold placeholders until the row's
// component sets them.
MissionUiElement* BuildMissionRow(eng::GameObject& list) {
    eng::RectTransform& rect = UiKit::Node(list, "MissionRow", {{0.5f, 1.0f}, {0.0f, 0.0f}, kRowSize});
    eng::GameObject& row = rect.gameObject();
    auto* element = row.AddComponent<MissionUiElement>();
    auto* back = row.AddComponent<eng::Image>();
    back->SetSprite(UiKit::Icon("button"));
    back->SetType(eng::Image::Type::Sliced);
    back->SetColor(kRowColor);
    back->SetRaycastTarget(false);
    // 824 - 300 - 72 = 452. With 28 units at each outer side, the left column spans 28 to 480 and
    // the button 496 to 796, so 16 units separate them.
    const float leftWidth = kRowSize.x - kActionSize.x - 72.0f;
    eng::Text* target = UiKit::Body(row, "Target", "", {{0.0f, 1.0f}, {28.0f, -24.0f}, {leftWidth, 120}},
                                    UiKit::Tone::OnPanel);
    target->SetFontStyle(eng::FontStyle::Bold);
    target->SetAlignment(eng::Alignment::MiddleLeft);
    element->missionTargetText = target;
    element->missionProgressBar =
        Bar(row, "Progress", {{0.0f, 0.0f}, {28.0f, 40.0f}, {leftWidth, 72}}, UiKit::kPrimary, nullptr);
    // Uses the same slot as the progress bar and is created after it, so the count is drawn over
    // the bar. Change both slots together.
    eng::Text* count = UiKit::Counter(row, "Count", "0/1", {{0.0f, 0.0f}, {28.0f, 40.0f}, {leftWidth, 72}},
                                      UiKit::Tone::OnPanel);
    count->SetFontSize(UiKit::kSmallSize + 4.0f);
    count->SetAlignment(eng::Alignment::MiddleCenter);
    element->missionProgressText = count;

    // The reward: its icon and amount over the action button.
    eng::GameObject& reward =
        UiKit::Node(row, "Reward", {{1.0f, 1.0f}, {-28.0f, -20.0f}, {kActionSize.x, 96}}).gameObject();
    eng::GameObject& iconObject = UiKit::Node(reward, "Icon", {{0.0f, 0.5f}, {20.0f, 0.0f}, {80, 80}}).gameObject();
    auto* icon = iconObject.AddComponent<eng::Image>();
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    eng::Text* amount =
        UiKit::Counter(reward, "Amount", "0", {{1.0f, 0.5f}, {0.0f, 0.0f}, {140, 90}}, UiKit::Tone::OnPanel);
    amount->SetAlignment(eng::Alignment::MiddleLeft);
    auto* rewardElement = reward.AddComponent<RewardUIElement>();
    rewardElement->rewardImage = icon;
    rewardElement->rewardText = amount;
    element->rewardUiElement = rewardElement;

    // SKIP and CLAIM occupy the same place. Their tops are at 24 + 140 = 164, and the reward above
    // starts at 290 - 20 - 96 = 174, which leaves 10 units between.
    eng::Button* skip =
        UiKit::VideoButton(row, "SkipButton", "SKIP", {{1.0f, 0.0f}, {-28.0f, 24.0f}, kActionSize});
    eng::Button* claim =
        UiKit::PrimaryButton(row, "ClaimButton", "CLAIM", {{1.0f, 0.0f}, {-28.0f, 24.0f}, kActionSize});
    // The play glyph and the word share the button: a smaller word keeps both inside.
    if (eng::Text* label = UiKit::LabelOf(*skip)) label->SetFontSize(UiKit::kButtonTextSize * 0.8f);
    element->skipButton = skip;
    element->claimButton = claim;
    // The two lists are how the row swaps its buttons. Both objects are left active here, so the
    // component must switch one list off, or the buttons lie on top of each other.
    element->inProgressObjects = {&skip->gameObject()};
    element->claimObjects = {&claim->gameObject()};
    return element;
}

// Builds the caption and the bar of missions claimed, with a round mark for each slot along the
// track. The marks are added from left to right, so their order in progressRewardElementBases is
// their order on the bar.
DailyMissionsProgressController* BuildClaimedBar(eng::GameObject& content, int slots) {
    eng::Text* caption = UiKit::Body(content, "ClaimedCaption", "CLAIMED TODAY",
                                     {{0.5f, 0.0f}, {0.0f, 130.0f}, {kRowSize.x, 60}}, UiKit::Tone::OnPanel);
    caption->SetFontSize(UiKit::kSmallSize);
    caption->SetFontStyle(eng::FontStyle::Bold);
    caption->SetAlignment(eng::Alignment::MiddleCenter);
    eng::RectTransform& rootRect = UiKit::Node(content, "ClaimedBar", {{0.5f, 0.0f}, {0.0f, 24.0f}, {kRowSize.x, 96}});
    eng::GameObject& root = rootRect.gameObject();
    auto* bar = root.AddComponent<DailyMissionsProgressController>();
    bar->resultProgress =
        Bar(root, "Track", {{0.0f, 0.5f}, {0.0f, 0.0f}, {kRowSize.x, 36}}, UiKit::kPrimary, nullptr);
    const float slotSize = 72.0f;
    for (int i = 0; i < slots; ++i) {
        // Each mark ends where its share of the track ends. With 8 slots the first starts at 103 -
        // 72 = 31 and the last at 824 - 72 = 752, flush with the right end. From 12 slots on, a
        // share is narrower than a mark and neighbours overlap.
        const float x = kRowSize.x * static_cast<float>(i + 1) / static_cast<float>(slots) - slotSize;
        eng::GameObject& node =
            UiKit::Node(root, "Slot" + std::to_string(i), {{0.0f, 0.5f}, {x, 0.0f}, {slotSize, slotSize}}).gameObject();
        auto* slot = node.AddComponent<ProgressRewardElementBase>();
        eng::Image* open = UiKit::Glyph(node, "Open", "circle", UiKit::Fill(), kOpenSlotColor);
        eng::Image* done = UiKit::Glyph(node, "Done", "circle", UiKit::Fill(), UiKit::kPrimary);
        // A child of the filled circle, so the tick appears and disappears with it and needs no
        // entry in completeObjects.
        eng::Image* tick = UiKit::Glyph(done->gameObject(), "Tick", "check", {{0.5f, 0.5f}, {0, 0}, {44, 44}});
        (void)tick;
        slot->inProgressObjects = {&open->gameObject()};
        slot->completeObjects = {&done->gameObject()};
        bar->progressRewardElementBases.emplace_back(slot);
    }
    return bar;
}

eng::GameObject* BuildDailyMissionScreen(eng::Scene& scene, eng::Transform* parent) {
    auto* popup = MakeScreenRoot<DailyMissionScreen>(scene, parent);
    eng::GameObject& root = popup->gameObject();
    UiKit::Popup frame = UiKit::TitledPopup(root, "MISSIONS", kMissionsPopupSize);
    frame.title->SetWrap(false);
    frame.panel->rectTransform().SetAnchoredPosition({0.0f, kPopupDrop});
    eng::GameObject& content = *frame.content;
    eng::GameObject& list =
        UiKit::Node(content, "Missions", {{0.5f, 1.0f}, {0.0f, 0.0f}, {kRowSize.x, 3 * kRowSize.y}}).gameObject();
    popup->missionsRoot = &list;
    // The distance from one row's top to the next, 290 + 24 = 314, so it already includes the gap.
    popup->rowHeight = kRowSize.y + kRowGap;
    // Built inside the list, so the template has the parent and the top-centre anchor that the
    // rows need.
    popup->missionTemplate = BuildMissionRow(list);
    // One slot per catalogue entry: every kind can be claimed once a day.
    auto data = DataAssets::LoadOptional<DailyMissionsData>(DailyMissionsData::kAssetPath);
    // Without a catalogue the bar gets 8 slots; an empty catalogue still gets 1.
    const int slots = data ? std::max(1, static_cast<int>(data->availableMissionsSettings.size())) : 8;
    popup->progressController = BuildClaimedBar(content, slots);
    // Unlike the reward popup, which is built without a close button, this one can be left without
    // claiming.
    popup->closeButtons = {frame.closeButton};
    AddScreenShowHideAnimator(*popup, frame.panel->gameObject());
    return &root;
}

}  // namespace

void RegisterDailyScreens() {
    eng::Resources::RegisterTemplate("Screens/DailyRewardScreen", &BuildDailyRewardScreen);
    eng::Resources::RegisterTemplate("Screens/DailyMissionScreen", &BuildDailyMissionScreen);
}

}  // namespace ink
