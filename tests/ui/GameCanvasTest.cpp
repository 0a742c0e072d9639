// The match screen of the real game: what the drawing panel and the draw button show, the grade of
// a drawing, the countdown's words and the fighters' health panels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/MainScene.h"
#include "engine/render/LineRenderer.h"
#include "engine/save/SaveFiles.h"
#include "engine/ui/UiFixture.h"
#include "src/core/TimeManager.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/fighters/WeaponController.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/CounterUI.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/CharacterHealthPanel.h"
#include "src/ui/FighterEdgeMarker.h"
#include "src/ui/WalkHint.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/game/LocationSettings.h"

namespace {

using ink::GameCanvas;

// SetUp only isolates the save; the game itself is built by StartMatch, which each test calls
// first. Until then game and canvas are null.
class GameCanvasTest : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
    }
    void TearDown() override { eng::SaveFiles::ResetForTests(); }

    // The game at the player's place, in the match with the game canvas shown and its panel open.
    void StartMatch() {
        ink::RegisterContent();
        ASSERT_TRUE(ink::CheckGameData());
        ink::BuildMainScene();
        Frames(2);
        game = ink::GameManager::Instance();
        ink::LevelManager::Instance()->StartMatch();
        // Waits out the search for an opponent, in frames at 60 a second plus ten to spare. With a
        // shorter wait the state checked next would not be Match yet.
        Frames(static_cast<int>(game->gameSettings.waitOpponentDuration * 60.0f) + 10);
        ASSERT_EQ(game->GameState(), ink::GameStates::Match);
        canvas = ink::ScreensManager::Instance()->ShowScreen<GameCanvas>();
        ASSERT_NE(canvas, nullptr);
    }
    // Looked up at every use instead of being kept, because some tests call CreateLevel halfway
    // and a stored pointer would still mean the earlier level.
    ink::Level* level() const { return ink::LevelManager::Instance()->CurrentLevel(); }
    // Reads the object's own switch, not whether its parents are active too, and counts an empty
    // reference as off.
    static bool On(const eng::Ref<eng::GameObject>& object) { return object && object->activeSelf(); }
    static bool On(eng::Component* component) { return component && component->gameObject().activeSelf(); }

    // A stroke of n points along the current template's first line, in its own units.
    eng::LineRenderer* Stroke(int n) {
        const auto& line = level()->CurrentGestureInfo()->gesturePattern->gesture.lines.front().points;
        // Entry i is the length of the line from its start to point i. Points (0,0), (3,0) and
        // (3,4) give 0, 3 and 7.
        std::vector<float> along{0.0f};
        for (std::size_t i = 1; i < line.size(); ++i)
            along.push_back(along.back() + glm::distance(line[i - 1], line[i]));
        auto* stroke = scene().CreateObject("Stroke")->AddComponent<eng::LineRenderer>();
        stroke->SetPositionCount(n);
        // Index of the point that ends the current segment. It is kept between the strokes' points
        // because the distance only grows with k, and it stops at the last point of the line.
        std::size_t seg = 1;
        for (int k = 0; k < n; ++k) {
            // Spaces the points evenly by length with both ends included, so n must be at least 2.
            // With length 7 and n = 5 the distances are 0, 1.75, 3.5, 5.25 and 7.
            const float at = along.back() * static_cast<float>(k) / static_cast<float>(n - 1);
            while (seg + 1 < line.size() && along[seg] < at) ++seg;
            // Two equal template points make a span of zero, which must not be divided by. In the
            // example, distance 3.5 falls in the second segment: its span is 4, t is 0.125 and the
            // point is (3, 0.5).
            const float span = along[seg] - along[seg - 1];
            const float t = span > 0.0f ? (at - along[seg - 1]) / span : 0.0f;
            const glm::vec2 p = glm::mix(line[seg - 1], line[seg], std::clamp(t, 0.0f, 1.0f));
            stroke->SetPosition(k, {p.x, p.y, 0.0f});
        }
        return stroke;
    }
    // The score the level applied, read back from the player's force.
    float AppliedScore() const {
        // Solves force = start force + score * largest additional force for the score. A start of
        // 10, a largest addition of 20 and a force of 26 give 0.8.
        const auto* player = level()->Player();
        return (player->SkillsInfo().ForceModificator - player->startSkillForce) /
               game->gameSettings.perfectWeaponMaxAdditionalForce;
    }

    test::TempDir dir;
    ink::GameManager* game = nullptr;
    GameCanvas* canvas = nullptr;
};

TEST_F(GameCanvasTest, ThePanelAndTheDrawButtonTakeTurns) {
    StartMatch();
    struct Case {
        bool isEnable, shouldHideAll, panel, button;
    };
    // Opening shows the panel alone, closing shows the button alone, and closing with
    // shouldHideAll shows neither. The other objects tied to drawing must follow the button in
    // each row.
    const Case cases[] = {
        {true, false, true, false}, {false, false, false, true}, {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isEnable << " " << c.shouldHideAll);
        canvas->SetActiveWeaponCreateModule(c.isEnable, c.shouldHideAll);
        EXPECT_EQ(On(canvas->drawPlane.Get()), c.panel);
        EXPECT_EQ(On(canvas->drawButton.Get()), c.button);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(canvas->disabledWithDrawObjects.empty());
        for (const auto& object : canvas->disabledWithDrawObjects) EXPECT_EQ(On(object), c.button);
    }
    // The panel lies over the lower 45 % of the screen, and the level's drawer draws on it.
    const eng::UiRect plane = canvas->drawPlane->pixelRect();
    // The vertical coordinate starts at the bottom of the screen, so the panel must begin at 0 and
    // reach 0.45 * 1920 = 864 pixels up.
    EXPECT_NEAR(plane.y, 0.0f, 1.0f);
    EXPECT_NEAR(plane.height, 0.45f * 1920.0f, 2.0f);
    EXPECT_NEAR(plane.width, 1080.0f, 2.0f);
    const ink::DrawPanel drawn = level()->WeaponCreateModule()->drawer->CurrentPanel();
    // The drawer's panel is compared with the rectangle's own size, not with its pixel rectangle
    // as above.
    EXPECT_NEAR(drawn.size.y, canvas->drawPlane->size().y, 1.0f);
    EXPECT_NEAR(drawn.offset.y, 0.0f, 1.0f);
    // Opening the panel takes the level's next template and shows it.
    const std::string before = level()->CurrentGestureInfo()->gesturePatternPath;
    // The template's path was copied into a string before this call, since the call moves the
    // level on to another template. The old path is what shows that the template really changed.
    canvas->OnDrawButtonClicked();
    EXPECT_NE(level()->CurrentGestureInfo(), nullptr);
    EXPECT_NE(level()->CurrentGestureInfo()->gesturePatternPath, before);
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), game->gameSettings.drawTimeScale);
    EXPECT_FALSE(canvas->patternLine->lines().empty());
    EXPECT_TRUE(canvas->weaponPresetImage->sprite().valid());
}

TEST_F(GameCanvasTest, AFinishedStrokeIsGradedAndArmsThePlayer) {
    StartMatch();
    auto& settings = game->gameSettings;
    // This writes through a reference into the live game settings, so the two cases sit on either
    // side of the limit: 50 points are just enough, 49 are one short.
    settings.minPointsAmountForGoodWeapon = 50;
    const auto& grades = *game->EvaluationAccuracySettings();
    struct Case {
        int points;
        bool small;
    };
    float full = 0.0f;
    // The order matters: the full stroke runs first and leaves its score for the short one to be
    // measured against. A full score of 0.9 with a multiplier of 0.5 would make the short stroke's
    // target 0.45.
    for (const Case& c : {Case{50, false}, Case{49, true}}) {
        SCOPED_TRACE(c.points);
        canvas->SetActiveWeaponCreateModule(true, false);
        // What the drawer keeps of the stroke for the weapon.
        level()->WeaponCreateModule()->CreateWeaponFromPoints({{0, 0, 0}, {1, 1, 0}});
        // The weapon's points are handed over just before this call, which grades the stroke and
        // arms the player. The stroke supplies only the shape and the number of points to be
        // graded.
        canvas->Instance_NewWeaponCreatedEvent(Stroke(c.points));
        // The texts are checked against the score read back from the player's force, so the grade
        // shown and the strength given have to agree.
        const float score = AppliedScore();
        if (!c.small) {
            full = score;
            EXPECT_GT(score, 0.8f);  // a faithful copy of the template
        } else {
            // The tolerance allows for 49 points sampling the template slightly differently from
            // 50.
            EXPECT_NEAR(score, full * settings.smallAmountMultiplier, 0.05f);
        }
        const auto& info = grades.GetInfo(score);
        EXPECT_EQ(canvas->evaluationMainText->text(), info.mainText);
        EXPECT_EQ(canvas->evaluationAccuracyText->text(), info.FormatAccuracyText(score));
        EXPECT_EQ(canvas->evaluationMainText->color(), info.mainTextColor);
        EXPECT_TRUE(On(canvas->evaluationMainText.Get()));
        // The panel gives way to the draw button, and the ghost is gone.
        EXPECT_FALSE(On(canvas->drawPlane.Get()));
        EXPECT_TRUE(On(canvas->drawButton.Get()));
        EXPECT_EQ(canvas->patternLine->color().a, 0.0f);
        ASSERT_NE(level()->Player()->weaponController->CurrentWeapon(), nullptr);
    }
    // The grade stays, then hides.
    Frames(static_cast<int>(
               (canvas->delayToStartHideEvaluationText + canvas->delayToDeactivateEvaluationText) * 60.0f) +
           5);
    // The wait before this is the sum of both delays at 60 frames a second plus five frames.
    // Delays of 1.5 s and 0.5 s would make 125 frames.
    EXPECT_FALSE(On(canvas->evaluationMainText.Get()));
    // Whole percent, truncated.
    EXPECT_NE(grades.GetInfo(0.999f).FormatAccuracyText(0.999f).find("99"), std::string::npos);
    // Rounding would turn 99.9 into 100, so finding 99 and not finding 100 together show that the
    // fraction is cut off.
    EXPECT_EQ(grades.GetInfo(0.999f).FormatAccuracyText(0.999f).find("100"), std::string::npos);
}

// The countdown is watched one frame at a time. Every change of words is noted in order and the
// frames with words on screen are counted, which checks both the sequence and its length.
TEST_F(GameCanvasTest, TheCountdownNamesTheRoundOnlyInMatchesOfSeveralAndABonusLevelOnlyItsWord) {
    StartMatch();
    struct Case {
        int location, level, rounds;
        std::vector<std::string> words;
        float seconds;  // how long words are up
    };
    ink::CounterUI* counter = canvas->counterUI.Get();
    ASSERT_NE(counter, nullptr);
    // Location 2, level 2 is the first normal location's bonus vault.
    const Case cases[] = {{0, 0, 1, {"FIGHT"}, counter->finalTime},
                          {0, 0, 3, {"FINAL ROUND", "FIGHT"}, counter->delayBeforeSwitch + counter->finalTime},
                          {2, 2, 1, {"BONUS LEVEL"}, counter->finalTime}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        auto& stats = ink::StatisticsManager::Instance();
        // CreateLevel takes no arguments, so the location and level have to be in the statistics
        // before it is called.
        stats.SetCurrentLocationIndex(c.location);
        stats.SetCurrentLocationLevelIndex(c.level);
        ink::LevelManager::Instance()->CreateLevel();
        // Set on the counter directly, so the round count can vary without playing a match of that
        // length.
        counter->roundsInMatch = c.rounds;
        std::vector<std::string> seen;
        int shownFrames = 0;
        canvas->PrematchStarted(3);
        EXPECT_FALSE(On(canvas->drawText));
        // Four seconds, or 240 frames, must outlast the longest sequence; words still up after
        // that would not be counted.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            Frames(1);
            // A frame counts once even if both texts are on, so an overlap between them does not
            // lengthen the measured time.
            bool any = false;
            for (eng::Text* text : {counter->counterText.Get(), counter->finalText.Get()})
                if (On(text)) {
                    any = true;
                    // Text is added only when it differs from the last entry, so FIGHT held for 60
                    // frames is one entry. Words that came back after others would be added again
                    // and fail the comparison.
                    if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
                }
            shownFrames += any ? 1 : 0;
        }
        EXPECT_EQ(seen, c.words);
        // The tolerance of 0.05 s is three frames.
        EXPECT_NEAR(shownFrames / 60.0f, c.seconds, 0.05f);
    }
}

TEST_F(GameCanvasTest, TheHealthPanelsFollowTheFightersAndStayClearOfTheControls) {
    StartMatch();
    Frames(2);
    ink::CharacterHealthPanel* mine = canvas->playerHealthPanel.Get();
    ink::CharacterHealthPanel* theirs = canvas->enemyHealthPanel.Get();
    ASSERT_TRUE(mine && theirs);
    ASSERT_NE(level()->Enemy(), nullptr);
    EXPECT_EQ(mine->targetCharacter.Get(), level()->Player());
    EXPECT_EQ(theirs->targetCharacter.Get(), level()->Enemy());
    EXPECT_EQ(theirs->characterNameText->text(), level()->Enemy()->CharacterName());
    EXPECT_FALSE(theirs->characterNameText->text().empty());
    EXPECT_TRUE(canvas->enemyFlagImage->gameObject().activeSelf());
    // Each health panel carries one round mark for every win the match needs.
    EXPECT_EQ(mine->healthPanelRoundElements.size(),
              static_cast<std::size_t>(game->gameSettings.winRoundsCount));
    // A hit shows on the bot's bar at once.
    level()->Enemy()->Hit(level()->Enemy()->StartHealth() * 0.25f);
    // No frame runs between the hit and this check, so the bar has to change within the call. A
    // hit of a quarter of the starting health leaves 0.75.
    EXPECT_NEAR(theirs->currentHealthBar->fillAmount(), 0.75f, 1e-3f);

    // Clear of the draw button, the drawing panel and the currency bar's row along the top.
    const eng::UiRect button = canvas->drawButton->rectTransform().pixelRect();
    const eng::UiRect plane = canvas->drawPlane->pixelRect();
    // Heights count upwards from the bottom, so this is the lower edge of the currency row: 1920 -
    // 96 - 112 = 1712.
    const float currencyBottom = 1920.0f - 96.0f - 112.0f;
    // The path is walked one child at a time and a missing step leaves the pointer null, so the
    // assertion after it catches a break at any level.
    eng::Transform* progress = canvas->gameObject().transform().Find("Root");
    if (progress) progress = progress->Find("SafeArea");
    if (progress) progress = progress->Find("LevelProgress");
    ASSERT_NE(progress, nullptr);
    for (eng::RectTransform* widget :
         {&eng::RectTransform::Of(mine->gameObject()), &eng::RectTransform::Of(theirs->gameObject()),
          &eng::RectTransform::Of(progress->gameObject())}) {
        const eng::UiRect r = widget->pixelRect();
        SCOPED_TRACE(widget->gameObject().name());
        // A widget's y is its bottom edge. It must lie above the tops of both the button and the
        // panel, although the two take turns on screen, while its own top stays under 1712.
        EXPECT_GT(r.y, button.y + button.height);
        EXPECT_GT(r.y, plane.y + plane.height);
        EXPECT_LT(r.y + r.height, currencyBottom);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, 1080.0f);
    }
    const eng::UiRect left = eng::RectTransform::Of(mine->gameObject()).pixelRect();
    // The player's panel must end before the opponent's begins, which fixes their order as well as
    // the gap.
    EXPECT_LT(left.x + left.width, eng::RectTransform::Of(theirs->gameObject()).pixelRect().x);

    // Hidden, the panels let go of the fighters.
    ink::ScreensManager::Instance()->HideCurrentScreen();
    // Checked without running a frame, so hiding the screen itself has to clear both targets.
    EXPECT_EQ(mine->targetCharacter.Get(), nullptr);
    EXPECT_EQ(theirs->targetCharacter.Get(), nullptr);
}

}  // namespace

namespace {

// A new player's first grade brings "HOLD TO WALK"; the first step forward, or opening the panel
// again, takes it away, and the panel's opening clears the old grade at once.
TEST_F(GameCanvasTest, TheTutorialShowsHowToWalkAfterTheGradeUntilThePlayerWalks) {
    StartMatch();
    // The hint is expected only in the tutorial, so a fresh save that started elsewhere should
    // stop the test here.
    ASSERT_TRUE(ink::LevelManager::Instance()->LocationSettings()->IsTutorialSequence());
    ink::WalkHint* hint = canvas->walkHint.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->IsShown());
    canvas->SetActiveWeaponCreateModule(true, false);
    level()->WeaponCreateModule()->CreateWeaponFromPoints({{0, 0, 0}, {1, 1, 0}});
    canvas->Instance_NewWeaponCreatedEvent(Stroke(60));
    EXPECT_TRUE(hint->IsShown());
    EXPECT_TRUE(On(canvas->evaluationMainText.Get()));
    // Half a second into the pulse the scale should be away from 1. One sample is enough, but a
    // different frame count could land on the resting size.
    Frames(30);
    const glm::vec3 scale = hint->transform().localScale();
    EXPECT_NE(scale.x, 1.0f) << "it pulses";

    canvas->OnDrawButtonClicked();
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FALSE(On(canvas->evaluationMainText.Get())) << "the old grade goes when the panel opens";
    // A second drawing brings the hint back, so that walking can be tested apart from opening the
    // panel.
    level()->WeaponCreateModule()->CreateWeaponFromPoints({{0, 0, 0}, {1, 1, 0}});
    canvas->Instance_NewWeaponCreatedEvent(Stroke(60));
    EXPECT_TRUE(hint->IsShown());
    // The drag event is sent directly, without a touch, so the hint is tested on the event alone.
    // The matching stop event below ends the drag again.
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDraggingRight);
    EXPECT_FALSE(hint->IsShown());
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStopDraggingRight);
}

// The edge marker points from the middle of the picture towards a fighter outside it.
TEST(FighterEdgeMarkerTest, PointsAlongTheBorderTowardsAFighterOutOfThePicture) {
    // The viewport point runs from 0 to 1 across the picture, with the distance in front of the
    // camera as its third value. The edge is in the same units and the angle is in degrees.
    struct Case {
        glm::vec3 viewport;
        bool shown;
        glm::vec2 edge;
        float angle;
    };
    // For (-0.5, 0) the offset from the centre is (-1, -0.5). Halving it reaches the left border
    // at (0, 0.25), at 153.435 degrees from the right. Behind the camera, (0.2, 0.5) has its
    // offset of -0.3 turned to +0.3, so the marker goes to the right border.
    const Case cases[] = {
        {{0.5f, 0.6f, 10.0f}, false, {}, 0.0f},        // in the picture
        {{1.4f, 0.5f, 10.0f}, true, {1.0f, 0.5f}, 0.0f},  // off to the right
        {{0.5f, 1.5f, 10.0f}, true, {0.5f, 1.0f}, 90.0f},  // knocked high
        {{-0.5f, 0.0f, 10.0f}, true, {0.0f, 0.25f}, 180.0f - 26.565f},
        {{0.2f, 0.5f, -10.0f}, true, {1.0f, 0.5f}, 0.0f},  // behind the camera: mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << " " << c.viewport.y << " " << c.viewport.z);
        glm::vec2 edge(-1.0f);
        float angle = 0.0f;
        ASSERT_EQ(ink::FighterEdgeMarker::EdgePlacement(c.viewport, edge, angle), c.shown);
        // With no marker to show, the edge and angle carry no expectation.
        if (!c.shown) continue;
        EXPECT_NEAR(edge.x, c.edge.x, 1e-3f);
        EXPECT_NEAR(edge.y, c.edge.y, 1e-3f);
        // Only the size of the angle is compared, so a direction below the horizontal may be given
        // as -153.435 or as 153.435.
        EXPECT_NEAR(std::abs(angle), std::abs(c.angle), 0.01f);
    }
}

}  // namespace

namespace {

TEST_F(GameCanvasTest, OnlyABossCarriesTheBossTag) {
    StartMatch();
    Frames(2);
    // The tag is first seen off in an ordinary match, so finding it on later shows that it follows
    // the level.
    EXPECT_FALSE(On(canvas->bossTag)) << "a tutorial bot is no boss";
    // Location 2, level 4 is the first normal location's boss arena.
    auto& stats = ink::StatisticsManager::Instance();
    stats.SetCurrentLocationIndex(2);
    stats.SetCurrentLocationLevelIndex(4);
    ink::LevelManager::Instance()->CreateLevel();
    // Stops here if these indices no longer lead to a boss level, as the tag check would then be
    // about the wrong fighter.
    ASSERT_EQ(level()->LevelType(), ink::LevelType::Boss);
    // The new level needs a match of its own, so the start, the wait and the showing of the screen
    // are all repeated before the tag is read.
    ink::LevelManager::Instance()->StartMatch();
    Frames(static_cast<int>(game->gameSettings.waitOpponentDuration * 60.0f) + 10);
    ink::ScreensManager::Instance()->ShowScreen<GameCanvas>();
    Frames(2);
    ASSERT_NE(level()->Enemy(), nullptr);
    EXPECT_TRUE(On(canvas->bossTag));
}

}  // namespace
