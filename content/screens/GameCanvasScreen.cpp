/*
 * Builds the whole match screen as one template: walking areas, DRAW button, drawing panel, grade,
 * countdown, health panels and level progress. BuildGameCanvas calls the smaller builders in turn
 * and stores the parts in GameCanvas's fields, while presses on the walking areas and the drawing
 * panel go out as event keys. Creation order matters, since overlapping siblings stack in that
 * order and the left-handed mirror needs its controls to exist first. Registration also installs
 * the lookup through which drawers find the drawing panel, and that lookup relies on the panel
 * being a direct child of the screen's content.
 */
#include "content/screens/GameCanvasScreen.h"

#include "content/screens/ScreenAnimations.h"
#include "content/screens/ScreenTemplate.h"
#include "content/screens/UiKit.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/CodeSprites.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiPolyline.h"
#include "src/core/ButtonPointerListener.h"
#include "src/core/EventKeys.h"
#include "src/drawing/DrawPanel.h"
#include "src/drawing/Drawer.h"
#include "src/ui/CounterUI.h"
#include "src/ui/FighterEdgeMarker.h"
#include "src/ui/GradeMarks.h"
#include "src/ui/LeftHandedMirror.h"
#include "src/ui/MotionPace.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/TutorialHand.h"
#include "src/ui/WalkHint.h"
#include "src/ui/results/CharacterHealthPanel.h"
#include "src/ui/results/LevelProgressUiController.h"

namespace ink {

namespace {

constexpr float kPanelShare = DrawPanel::kLayoutHeightShare;  // the panel over the lower 45 %
constexpr float kMoveAreaShare = 0.6f;                        // the movement areas: the lower 60 %
constexpr float kArrowSize = 120.0f;
constexpr float kArrowAlpha = 0.3f;
// Ink under the panel, so the white ghost and stroke read over the light platform too.
constexpr float kPanelAlpha = 0.45f;
constexpr float kGhostInset = 80.0f;
constexpr float kIconSize = 180.0f;
constexpr float kHandSize = 200.0f;

// The clips below drive this as a custom track. It does nothing on an object without a
// CanvasGroup, so GradeAnimator adds one first.
void SetAlpha(eng::GameObject& target, float alpha) {
    if (auto* group = target.GetComponent<eng::CanvasGroup>()) group->SetAlpha(alpha);
}

// The grade pops in ("Show") and fades away ("Hide"), staying hidden until the next grade.
std::shared_ptr<const eng::AnimatorController> GradeController() {
    // Built on first use and then shared, so the grade and the accuracy run on the same
    // controller, which is const for that reason.
    static const std::shared_ptr<const eng::AnimatorController> controller = [] {
        constexpr int kSamples = 10;
        constexpr float kPopSeconds = 0.3f, kFadeSeconds = 0.2f;
        eng::AnimationClip::Keys pop;
        // Runs to kSamples inclusive, giving 11 keys 0.03 s apart, so both ends of the curve are
        // present. Scale starts at 0.6 and ends at 1.0; OutBack passes its target before settling,
        // so the text briefly grows beyond full size.
        for (int i = 0; i <= kSamples; ++i) {
            const float t = static_cast<float>(i) / kSamples;
            pop.push_back({t * kPopSeconds, 0.6f + 0.4f * eng::EaseValue(eng::Ease::OutBack, t)});
        }
        // Holds full scale and full alpha, the values the Show clip ends on, so passing from Show
        // to this state causes no jump.
        auto rest = std::make_shared<eng::AnimationClip>("Visible");
        rest->Scale({{0.0f, 1.0f}}).Custom(&SetAlpha, {{0.0f, 1.0f}});
        auto show = std::make_shared<eng::AnimationClip>("Show");
        // The alpha is full after 0.2 s while the scale runs on to 0.3 s, so the end of the pop is
        // seen at full strength.
        show->Scale(pop).Custom(&SetAlpha, {{0.0f, 0.0f}, {kFadeSeconds, 1.0f}});
        auto hide = std::make_shared<eng::AnimationClip>("Hide");
        hide->Scale({{0.0f, 1.0f}}).Custom(&SetAlpha, {{0.0f, 1.0f}, {kFadeSeconds, 0.0f}});
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddTrigger("Show").AddTrigger("Hide");
        c->AddState("Visible", rest);
        c->AddState("Show", show);
        c->AddState("Hide", hide);
        // Starting from any state lets a new grade interrupt a fade that is still running, and
        // lets Hide cut the pop short.
        c->AddAnyStateTransition("Show").When("Show");
        c->AddAnyStateTransition("Hide").When("Hide");
        // Show is the one state that moves on by itself. Hide has no such transition, so its last
        // key, alpha 0, stands until the next Show trigger.
        c->AddTransition("Show", "Visible").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// Gives a text the shared pop and fade. The CanvasGroup must be on this same object, as SetAlpha
// looks for it there; without it the text would still scale but never fade.
eng::Animator* GradeAnimator(eng::GameObject& text) {
    text.AddComponent<eng::CanvasGroup>();
    auto* animator = text.AddComponent<eng::Animator>();
    animator->SetController(GradeController());
    text.AddComponent<MotionPace>();
    return animator;
}

// Makes a rectangle from fractions of its parent, so it follows the screen's size: {0.5, 0} to {1,
// 0.6} is the right half of the lower 60 %. The pivot is the lower-left corner.
eng::RectTransform& Band(eng::GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max) {
    eng::RectTransform& rect = UiKit::Node(parent, name, UiKit::Fill());
    rect.Stretch(0, 0, 0, 0);  // no insets; the anchors alone give the band
    rect.SetAnchors(min, max);
    rect.SetPivot({0.0f, 0.0f});
    return rect;
}

// Presses and releases on an invisible area send its two keys on the event bus.
void PointerKeys(eng::GameObject& area, const std::string& down, const std::string& up) {
    // Alpha 0 hides the image, but it remains a raycast target, and that is what lets the listener
    // beside it receive presses. Turning the raycast target off would silence the area.
    auto* hit = area.AddComponent<eng::Image>();
    hit->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto* listener = area.AddComponent<ButtonPointerListener>();
    listener->_downKey = down;
    listener->_upKey = up;
}

// Builds the left or right half of the walking zone with its press and release keys. The child
// must keep the name "Arrow", because BuildGameCanvas finds it by that name for the mirror. The
// left arrow is offset by an extra 120 units: half a turn about its left edge swings it back over
// that width, so it ends up starting at the safe margin.
eng::GameObject* MoveArea(eng::GameObject& panel, const char* name, bool right) {
    eng::RectTransform& area =
        Band(panel, name, {right ? 0.5f : 0.0f, 0.0f}, {right ? 1.0f : 0.5f, kMoveAreaShare});
    PointerKeys(area.gameObject(),
                right ? EventKeys::GameStartDraggingRight : EventKeys::GameStartDraggingLeft,
                right ? EventKeys::GameStopDraggingRight : EventKeys::GameStopDraggingLeft);
    // A faint arrow at the screen's edge, pointing the way the area walks.
    eng::RectTransform& arrow =
        UiKit::Node(area.gameObject(), "Arrow",
                    {{right ? 1.0f : 0.0f, 0.5f},
                     {right ? -UiKit::kSafe.left : UiKit::kSafe.left + kArrowSize, 0.0f},
                     {kArrowSize, kArrowSize}});
    auto* glyph = arrow.gameObject().AddComponent<eng::Image>();
    glyph->SetSprite(UiKit::Icon("play"));
    glyph->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, kArrowAlpha));
    // The arrow lies on top of the area, so it must let presses through to it.
    glyph->SetRaycastTarget(false);
    // Turned about its pivot (its left edge), hence the extra width in its offset.
    if (!right) arrow.transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    return &area.gameObject();
}

// Along the top, under the currency bar's row (it may show during a match for a fly animation).
constexpr float kHudTop = 130.0f;
constexpr glm::vec2 kHealthPanelSize{430.0f, 150.0f};
constexpr float kNameHeight = 52.0f;
constexpr float kBarHeight = 40.0f;
constexpr float kRoundSize = 28.0f;
constexpr float kFlagSize = 56.0f;
// The rows hang from one another: 130 + 150 + 30 = 310 here, and the countdown follows at 310 + 64
// + 20 = 394. Changing kHudTop or the panel's height moves everything below along with it.
constexpr float kProgressTop = kHudTop + kHealthPanelSize.y + 30.0f;
constexpr float kTrackWidth = 640.0f;
constexpr float kTrackHeight = 22.0f;
constexpr float kEndSize = 64.0f;
constexpr float kCounterTop = kProgressTop + kEndSize + 20.0f;  // from the safe area's top
constexpr float kGradeBottom = 380.0f;                          // from the safe area's bottom
constexpr float kStarSize = 72.0f;
constexpr int kMaxStars = 5;
constexpr glm::vec2 kWalkHintSize{560.0f, 110.0f};              // over the forward area, above DRAW
constexpr float kWalkHintBottom = 250.0f;
constexpr eng::Color kPlayerColour = eng::Rgb(0x3A86FF);
constexpr eng::Color kBotColour = eng::Rgb(0xFF595E);

// Makes a display image that takes no presses, so it can lie over a control without blocking it.
// Without an icon it is a plain rectangle.
eng::Image* Solid(eng::GameObject& parent, const std::string& name, const UiKit::Slot& slot, glm::vec4 colour,
                  const std::string& icon = "") {
    eng::RectTransform& rect = UiKit::Node(parent, name, slot);
    // A negative anchor.x marks a slot that fills its parent, as in the {-1, -1} given for the
    // "Cross" below. Such a rectangle gets zero insets here, which callers may then replace with
    // their own Stretch.
    if (slot.anchor.x < 0.0f) rect.Stretch(0, 0, 0, 0);
    auto* image = rect.gameObject().AddComponent<eng::Image>();
    if (!icon.empty()) {
        image->SetSprite(UiKit::Icon(icon));
        image->SetPreserveAspect(true);
    }
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    return image;
}

// A fighter's panel: the name (after the bot's flag), the two-layer health bar, the round markers.
CharacterHealthPanel* BuildHealthPanel(eng::GameObject& safe, bool bot, eng::Image** flagOut) {
    // Serves as the anchor for the whole panel: the bot's hangs from the upper right corner, the
    // player's from the upper left, both 130 units down.
    const glm::vec2 corner{bot ? 1.0f : 0.0f, 1.0f};
    eng::GameObject& node = UiKit::Node(safe, bot ? "EnemyHealthPanel" : "PlayerHealthPanel",
                                        {corner, {0.0f, -kHudTop}, kHealthPanelSize})
                                .gameObject();
    auto* panel = node.AddComponent<CharacterHealthPanel>();
    float nameLeft = 0.0f;
    if (bot) {
        // flagOut is written for the bot alone, so the player's call may pass null but the bot's
        // must not.
        eng::Image* flag = Solid(node, "Flag", {{0.0f, 1.0f}, {0.0f, 0.0f}, {kFlagSize, kNameHeight}},
                                 glm::vec4(1.0f), "flag_0");
        *flagOut = flag;
        // The name starts after the flag at 56 + 12 = 68 and is narrowed by the same amount, to
        // 362, so it still ends at the panel's edge.
        nameLeft = kFlagSize + 12.0f;
    }
    eng::Text* name = UiKit::Body(
        node, "Name", "", {{0.0f, 1.0f}, {nameLeft, 0.0f}, {kHealthPanelSize.x - nameLeft, kNameHeight}});
    name->SetFontStyle(eng::FontStyle::Bold);
    name->SetWrap(false);
    name->SetAlignment(eng::Alignment::MiddleLeft);
    panel->characterNameText = name;

    // From the top of the 150-unit panel: the name takes 0 to 52, the bar 60 to 100, and the round
    // markers 122 to 150.
    eng::Image* back = Solid(node, "HealthBar",
                             {{0.0f, 1.0f}, {0.0f, -(kNameHeight + 8.0f)}, {kHealthPanelSize.x, kBarHeight}},
                             eng::WithAlpha(UiKit::kInk, 0.55f), "button");
    back->SetType(eng::Image::Type::Sliced);
    // The falling layer is made first, so the current one covers it. Both start full; wherever the
    // current fill is shorter than the falling one, the white beneath shows as the health just
    // lost. Reversing the order would hide the coloured bar.
    for (bool falling : {true, false}) {
        eng::Image* fill = Solid(back->gameObject(), falling ? "Falling" : "Current", UiKit::Fill(),
                                 falling ? UiKit::kWhite : (bot ? kBotColour : kPlayerColour));
        fill->rectTransform().Stretch(6, 6, 6, 6);
        fill->SetFilled(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left, 1.0f);
        (falling ? panel->fallingHealthBar : panel->currentHealthBar) = fill;
    }

    eng::RectTransform& rounds =
        UiKit::Node(node, "Rounds", {{0.0f, 0.0f}, {0.0f, 0.0f}, {kHealthPanelSize.x, kRoundSize}});
    auto* row = rounds.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 10.0f;
    // The bot's markers gather at the right end, which keeps the left end free for the BOSS tag.
    row->childAlignment = bot ? eng::Alignment::MiddleRight : eng::Alignment::MiddleLeft;
    panel->roundElementsRoot = &rounds.gameObject();
    eng::Image* dot =
        Solid(rounds.gameObject(), "RoundTemplate", {{0.5f, 0.5f}, {0, 0}, {kRoundSize, kRoundSize}},
              eng::Rgb(0xFFFFFF, 0.6f), "circle");
    auto* round = dot->gameObject().AddComponent<HealthPanelRoundElement>();
    round->targetImage = dot;
    round->defaultColor = eng::Rgb(0xFFFFFF, 0.6f);
    round->completeColor = eng::Rgb(0xFFC93C);
    // This dot is the pattern for the round markers, not a marker itself, so it stays inactive.
    dot->gameObject().SetActive(false);
    panel->roundElementTemplate = round;
    return panel;
}

// The way across the arena: the player's marker moves along the track toward this level's goal.
void BuildLevelProgress(eng::GameObject& safe) {
    // The track is centred in a row as high as its end icons: (64 - 22) / 2 = 21 is added to the
    // top of 310, so it starts 331 down and both centres lie at 342.
    eng::RectTransform& track = UiKit::Node(safe, "LevelProgress",
                                            {{0.5f, 1.0f},
                                             {0.0f, -kProgressTop - (kEndSize - kTrackHeight) * 0.5f},
                                             {kTrackWidth, kTrackHeight}});
    auto* controller = track.gameObject().AddComponent<LevelProgressUiController>();
    eng::Image* back = Solid(track.gameObject(), "Track", UiKit::Fill(), eng::WithAlpha(UiKit::kInk, 0.45f));
    eng::Image* fill = Solid(back->gameObject(), "Fill", UiKit::Fill(), kPlayerColour);
    fill->rectTransform().Stretch(4, 4, 4, 4);
    fill->SetFilled(eng::Image::FillMethod::Horizontal, eng::Image::FillOrigin::Left, 0.0f);
    controller->containerRect = &track;
    controller->progressFillImage = fill;
    // Sits wholly outside the track, ending at its left edge; the target does the same on the
    // right. The row is therefore 640 + 2 * 64 = 768 wide.
    eng::Image* death = Solid(track.gameObject(), "Death",
                              {{0.0f, 0.5f}, {-kEndSize, 0.0f}, {kEndSize, kEndSize}}, UiKit::kInk, "circle");
    Solid(death->gameObject(), "Cross", {{-1, -1}, {0, 0}, {0, 0}}, kBotColour, "close")
        ->rectTransform()
        .Stretch(14, 14, 14, 14);
    controller->deathImage = death;
    eng::Image* target =
        Solid(track.gameObject(), "Target", {{1.0f, 0.5f}, {kEndSize, 0.0f}, {kEndSize, kEndSize}},
              glm::vec4(1.0f), "flag_0");
    controller->targetImage = target;
    eng::RectTransform& marker = UiKit::Node(track.gameObject(), "Marker", {{0.0f, 0.5f}, {0, 0}, {52, 52}});
    // With the pivot in the middle and the anchor at the track's left end, the marker's x is the
    // distance of its centre along the track.
    marker.SetPivot({0.5f, 0.5f});
    Solid(marker.gameObject(), "Ring", UiKit::Fill(), UiKit::kWhite, "circle");
    eng::Image* glyph = Solid(marker.gameObject(), "Glyph", UiKit::Fill(), kPlayerColour, "play");
    glyph->rectTransform().Stretch(12, 12, 10, 12);
    controller->progressRect = &marker;
    controller->progressImage = glyph;
    controller->increaseProgressSprite = UiKit::Icon("play");
    controller->decreaseProgressSprite = UiKit::Icon("circle");
    // Pairs each level type with its goal icon. A new level type needs its own entry here to have
    // one.
    controller->progressLevelInfos = {{LevelType::Default, UiKit::Icon("flag_0"), true},
                                      {LevelType::BonusLevel, UiKit::Icon("chest"), false},
                                      {LevelType::Boss, UiKit::Icon("close"), true}};
}

// An arrow in the fighter's colour on an ink disc, at the edge towards a fighter out of the picture.
// "HOLD TO WALK" with a pulsing arrow, in the forward walking area's corner.
WalkHint* BuildWalkHint(eng::GameObject& safe) {
    eng::RectTransform& root =
        UiKit::Node(safe, "WalkHint", {{1.0f, 0.0f}, {0.0f, kWalkHintBottom}, kWalkHintSize});
    // It pulses about the middle of its right edge, where the arrow points.
    root.SetPivot({1.0f, 0.5f});
    // The pivot went from the lower edge to mid-height, so the position rises by half the height,
    // 250 + 55 = 305, and the hint stays where the slot put it.
    root.SetAnchoredPosition({0.0f, kWalkHintBottom + 0.5f * kWalkHintSize.y});
    auto* hint = root.gameObject().AddComponent<WalkHint>();
    // The words take 560 - 120 = 440 units from the left and the arrow the last 100, which leaves
    // 20 between them.
    eng::Text* words = UiKit::Body(root.gameObject(), "Words", "HOLD TO WALK",
                                   {{0.0f, 0.5f}, {0.0f, 0.0f}, {kWalkHintSize.x - 120.0f, kWalkHintSize.y}});
    words->SetFontStyle(eng::FontStyle::Bold);
    words->SetWrap(false);
    words->SetAlignment(eng::Alignment::MiddleRight);
    words->SetRaycastTarget(false);
    Solid(root.gameObject(), "Arrow", {{1.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}}, UiKit::kWhite, "play");
    // Starts hidden; the canvas keeps the pointer and decides when the hint appears.
    hint->Show(false);
    return hint;
}

// Builds the edge arrow for one fighter. The component sits on an area filling the safe area,
// which stays active, and it is the marker child that gets switched, so hiding the arrow doesn't
// switch off the object that runs it.
void BuildEdgeMarker(eng::GameObject& safe, bool player) {
    eng::RectTransform& area = UiKit::Node(safe, player ? "PlayerEdgeMarker" : "EnemyEdgeMarker", UiKit::Fill());
    auto* edge = area.gameObject().AddComponent<FighterEdgeMarker>();
    edge->forPlayer = player;
    edge->area = &area;
    constexpr float kMarkerSize = 120.0f;
    eng::RectTransform& marker = UiKit::Node(area.gameObject(), "Marker", {{0.5f, 0.5f}, {0, 0}, {kMarkerSize, kMarkerSize}});
    marker.SetPivot({0.5f, 0.5f});
    Solid(marker.gameObject(), "Disc", UiKit::Fill(), eng::WithAlpha(UiKit::kInk, 0.8f), "circle");
    Solid(marker.gameObject(), "Arrow", UiKit::Fill(), player ? kPlayerColour : kBotColour, "play")
        ->rectTransform()
        .Stretch(30, 26, 22, 26);
    edge->marker = &marker;
    // Half the marker's size, 60: a centre kept this far from the area's edge leaves the whole
    // disc inside.
    edge->inset = kMarkerSize * 0.5f;
    marker.gameObject().SetActive(false);
}

eng::GameObject* BuildGameCanvas(eng::Scene& scene, eng::Transform* parent) {
    auto* canvas = MakeScreenRoot<GameCanvas>(scene, parent);
    eng::GameObject& root = canvas->gameObject();
    eng::GameObject& panel = UiKit::ScreenPanel(root).gameObject();
    // The HUD goes under this safe area, while the touch areas hang on the panel itself, so that
    // they reach the screen's edges.
    eng::GameObject& safe = UiKit::SafeArea(panel).gameObject();

    // Created before the DRAW button and the drawing panel, which overlap them. The later siblings
    // lie on top and so take a press before the walking areas do.
    canvas->disabledWithDrawObjects = {MoveArea(panel, "MoveBack", false),
                                       MoveArea(panel, "MoveForward", true)};
    canvas->drawButton =
        UiKit::PrimaryButton(panel, "DrawButton", "DRAW",
                             {{0.5f, 0.0f}, {0.0f, UiKit::kSafe.bottom + 40.0f}, UiKit::kPrimarySize});

    // The panel: a direct child of the screen's content, its pivot at its lower-left corner.
    eng::RectTransform& plane = Band(panel, "DrawPlane", {0.0f, 0.0f}, {1.0f, kPanelShare});
    auto* surface = plane.gameObject().AddComponent<eng::Image>();
    surface->SetColor(eng::WithAlpha(UiKit::kInk, kPanelAlpha));
    // The surface image keeps its raycast target, so a press anywhere on the panel sends the start
    // key and its release the stop key.
    auto* keys = plane.gameObject().AddComponent<ButtonPointerListener>();
    keys->_downKey = EventKeys::GameStartDrawing;
    keys->_upKey = EventKeys::GameStopDrawing;
    canvas->drawPlane = &plane;
    canvas->drawPlaneCanvas = canvas->screenCanvas;
    // Listing the panel is enough: the ghost, weapon icon, prompt and hint are its descendants and
    // are shown or hidden with it.
    canvas->drawPanelRootObjects = {&plane.gameObject()};

    // The ghost is drawn twice so that it reads on any background. This ink copy is made first and
    // lies beneath; at 24 units wide against 14, it shows 5 units on either side of the white
    // line.
    eng::RectTransform& ghostOutline = UiKit::Node(plane.gameObject(), "PatternGhostOutline", UiKit::Fill());
    ghostOutline.Stretch(kGhostInset, kGhostInset, kGhostInset, kGhostInset);
    auto* outline = ghostOutline.gameObject().AddComponent<eng::UiPolyline>();
    outline->width = 24.0f;
    outline->dashLength = 36.0f;
    outline->gapLength = 22.0f;
    outline->SetColor(eng::WithAlpha(UiKit::kInk, canvas->ghostOutlineAlpha));
    canvas->patternOutline = outline;
    eng::RectTransform& ghost = UiKit::Node(plane.gameObject(), "PatternGhost", UiKit::Fill());
    ghost.Stretch(kGhostInset, kGhostInset, kGhostInset, kGhostInset);
    auto* line = ghost.gameObject().AddComponent<eng::UiPolyline>();
    line->width = 14.0f;
    // The dash and gap must equal those of the outline, and so must the insets, or the two sets of
    // dashes drift apart.
    line->dashLength = 36.0f;
    line->gapLength = 22.0f;
    line->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, canvas->ghostAlpha));
    canvas->patternLine = line;

    eng::RectTransform& icon =
        UiKit::Node(plane.gameObject(), "WeaponIcon",
                    {{1.0f, 1.0f}, {-UiKit::kSafe.left, -32.0f}, {kIconSize, kIconSize}});
    auto* iconImage = icon.gameObject().AddComponent<eng::Image>();
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);
    canvas->weaponPresetImage = iconImage;

    // The positive offset lifts the prompt out of the panel: its top is 70 above the panel's upper
    // edge and it is 60 high, so 10 units stay clear below it.
    eng::Text* prompt = UiKit::Body(plane.gameObject(), "DrawText", "Copy the shape with one stroke",
                                    {{0.5f, 1.0f}, {0.0f, 70.0f}, {900.0f, 60.0f}});
    prompt->SetRaycastTarget(false);
    canvas->drawText = &prompt->gameObject();
    // The hint: a hand tracing the ghost. It shares the ghost's rectangle, so it follows the dashes.
    eng::RectTransform& hint = UiKit::Node(ghost.gameObject(), "HandTutorialDraw", UiKit::Fill());
    auto* tracer = hint.gameObject().AddComponent<TutorialHand>();
    eng::RectTransform& hand =
        UiKit::Node(hint.gameObject(), "Hand", {{0.5f, 0.5f}, {0.0f, 0.0f}, {kHandSize, kHandSize}});
    const glm::vec2 handPixels(eng::CodeSprites::Get("hand").size);
    const glm::vec2 tip = eng::CodeSprites::handTip();
    // The fingertip is given in pixels from the top of the sprite, while a pivot is a fraction
    // counted from the bottom, hence the 1 - y. In a 100 by 100 sprite, a tip at (40, 10) would
    // give the pivot (0.4, 0.9).
    hand.SetPivot({tip.x / handPixels.x, 1.0f - tip.y / handPixels.y});  // placed by its fingertip
    auto* handImage = hand.gameObject().AddComponent<eng::Image>();
    handImage->SetSprite(UiKit::Icon("hand"));
    handImage->SetRaycastTarget(false);  // the panel's first touch must reach the panel
    tracer->canvas = canvas;
    tracer->hand = &hand;
    // The canvas gets the parent object, so switching it takes both the hand and the component
    // that moves it.
    canvas->handTutorialDraw = &hint.gameObject();

    // The grade under the fighters' feet, where the closed panel leaves room above the DRAW button,
    // well below the countdown.
    eng::Text* grade =
        UiKit::Header(safe, "EvaluationMain", "", {{0.5f, 0.0f}, {0.0f, kGradeBottom + 80.0f}, {952.0f, 130.0f}});
    grade->SetRaycastTarget(false);
    canvas->evaluationMainText = grade;
    canvas->evaluationMainAnimator = GradeAnimator(grade->gameObject());
    // Its stars, just above it: a better grade fills more of them.
    eng::RectTransform& stars = UiKit::Node(grade->gameObject(), "GradeStars",
                                            {{0.5f, 1.0f}, {0.0f, kStarSize + 4.0f}, {kMaxStars * (kStarSize + 12.0f), kStarSize}});
    // The stars are children of the grade text, so they share its CanvasGroup and scale, popping
    // and fading with it without an animator of their own.
    auto* starRow = stars.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    starRow->spacing = 12.0f;
    starRow->childAlignment = eng::Alignment::MiddleCenter;
    auto* marks = stars.gameObject().AddComponent<GradeMarks>();
    marks->filled = UiKit::Icon("star");
    marks->empty = UiKit::Icon("star_outline");
    // The stars all get the same centred slot because the layout group spreads them out. They are
    // added from left to right, so marks->marks follows the order on screen, and they start as
    // outlines.
    for (int i = 0; i < kMaxStars; ++i)
        marks->marks.emplace_back(UiKit::Glyph(stars.gameObject(), "Star" + std::to_string(i), "star_outline",
                                               {{0.5f, 0.5f}, {0.0f, 0.0f}, {kStarSize, kStarSize}}));
    canvas->gradeMarks = marks;
    eng::Text* accuracy =
        UiKit::Counter(safe, "EvaluationAccuracy", "", {{0.5f, 0.0f}, {0.0f, kGradeBottom}, {952.0f, 80.0f}});
    accuracy->SetRaycastTarget(false);
    canvas->evaluationAccuracyText = accuracy;
    // A second animator on the same controller, so the accuracy can be shown and hidden apart from
    // the grade.
    canvas->evaluationAccuracyAnimator = GradeAnimator(accuracy->gameObject());

    // The countdown in the upper third, under the way across the arena and above the fighters'
    // heads (the fight camera keeps them below it).
    eng::GameObject& counterRoot =
        UiKit::Node(safe, "Counter", {{0.5f, 1.0f}, {0.0f, -kCounterTop}, {1000.0f, 180.0f}}).gameObject();
    auto* counter = counterRoot.AddComponent<CounterUI>();
    // Both words fill the same rectangle and start inactive, so the counter should show one at a
    // time. The final word is the larger, at 150 against 120.
    for (bool last : {false, true}) {
        eng::Text* word = UiKit::Header(counterRoot, last ? "FinalText" : "CounterText", "", UiKit::Fill());
        word->SetFontSize(last ? 150.0f : 120.0f);
        word->SetRaycastTarget(false);
        word->gameObject().SetActive(false);
        (last ? counter->finalText : counter->counterText) = word;
    }
    canvas->counterUI = counter;

    // The fighters' health along the top and the way across the arena under it.
    canvas->playerHealthPanel = BuildHealthPanel(safe, false, nullptr);
    eng::Image* flag = nullptr;
    canvas->enemyHealthPanel = BuildHealthPanel(safe, true, &flag);
    canvas->enemyFlagImage = flag;
    // The boss says so, in gold under its bar (its round markers keep the right end).
    eng::GameObject& enemyPanel = canvas->enemyHealthPanel->gameObject();
    eng::Image* tag = Solid(enemyPanel, "BossTag", {{0.0f, 0.0f}, {0.0f, 0.0f}, {150.0f, 52.0f}},
                            eng::Rgb(0xFFC93C), "button");
    tag->SetType(eng::Image::Type::Sliced);
    eng::Text* tagText = UiKit::Body(tag->gameObject(), "Text", "BOSS", UiKit::Fill(), UiKit::Tone::OnPanel);
    tagText->SetFontStyle(eng::FontStyle::Bold);
    tagText->SetFontSize(36.0f);
    tagText->SetWrap(false);
    tagText->SetRaycastTarget(false);
    // Off by default, so an ordinary opponent shows no tag unless the canvas turns it on.
    tag->gameObject().SetActive(false);
    canvas->bossTag = &tag->gameObject();
    BuildLevelProgress(safe);
    canvas->walkHint = BuildWalkHint(safe);
    BuildEdgeMarker(safe, true);
    BuildEdgeMarker(safe, false);

    // The thumb's controls change sides for a left-handed player.
    auto* mirror = panel.AddComponent<LeftHandedMirror>();
    // The arrow is added besides its area because it is anchored to an edge of that area: moving
    // the area to the other half wouldn't bring the arrow to the new outer edge. An area without
    // an "Arrow" child is simply added alone.
    for (const auto& area : canvas->disabledWithDrawObjects) {
        mirror->Add(eng::RectTransform::Of(*area.Get()));
        if (eng::Transform* arrow = area.Get()->transform().Find("Arrow"))
            mirror->Add(eng::RectTransform::Of(arrow->gameObject()));
    }
    // The button and the hint are dereferenced here, so this must stay after both fields have been
    // set.
    mirror->Add(canvas->drawButton->rectTransform());
    mirror->Add(eng::RectTransform::Of(canvas->walkHint->gameObject()));
    canvas->thumbControls = mirror;

    AddScreenShowHideAnimator(*canvas, panel);
    return &root;
}

}  // namespace

void RegisterGameCanvasScreen() {
    eng::Resources::RegisterTemplate("Screens/GameCanvas", &BuildGameCanvas);
    // Drawers read the game canvas's panel: the screen's content stands for the canvas.
    Drawer::SetPanelFinder([](eng::RectTransform*& canvasRect, eng::RectTransform*& panelRect) {
        // Asks for the manager without creating one, so a drawer may call this before any screen
        // exists. Each step below passes null on, and a missing manager, screen, panel or parent
        // ends in false.
        auto* screens = ScreensManager::InstanceIfCreated();
        auto* screen = screens ? screens->GetScreen<GameCanvas>() : nullptr;
        eng::RectTransform* plane = screen ? screen->DrawPlane() : nullptr;
        eng::Transform* content = plane ? plane->transform().parent() : nullptr;
        // The panel's parent stands for the canvas, so putting another object between the panel
        // and the content would give drawers the wrong rectangle.
        auto* contentRect = content ? content->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        if (!contentRect) return false;
        // Both results are written together, after every check has passed; on false the caller's
        // pointers are left as they were.
        canvasRect = contentRect;
        panelRect = plane;
        return true;
    });
}

}  // namespace ink
