// The game state machine: start-up, the transitions of a match, and what a finished match books.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FlowFixture.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Reachability.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/core/TimeManager.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/game/StatisticsManager.h"

namespace flowtest {
namespace {

using ink::BotType;
using ink::GameOverStates;
using ink::GameStates;
using ink::LevelType;
using ink::MatchStates;

using StateChange = std::pair<GameStates, GameStates>;

class FlowStateTest : public FlowTest {
protected:
    // Recording begins at the call, so its place in a test decides what `changes` holds: ahead of
    // StartGame it also catches the start-up change, after StartGame only what follows.
    void Record() {
        ink::GameManager::GameStateChangedEvent().Subscribe(
            [this](GameStates from, GameStates to) { changes.emplace_back(from, to); });
    }
    std::vector<StateChange> changes;
};

TEST_F(FlowStateTest, StartUpBuildsTheLevelAndEntersTheMenuBeforeTheFirstTickEnds) {
    Record();
    ink::GameManager* game = StartGame();
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    // Entering the first state is announced like a transition, with Menu on both sides, so a
    // subscriber hears of start-up although the value does not change.
    EXPECT_EQ(changes, (std::vector<StateChange>{{GameStates::Menu, GameStates::Menu}}));
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->LevelName(), "T0L0");
    EXPECT_EQ(level()->MatchState(), MatchStates::None);
    ASSERT_NE(level()->Player(), nullptr);
    EXPECT_EQ(level()->Enemy(), nullptr);  // the bot comes with the match
    EXPECT_EQ(CountEvents("level_start"), 1);
    EXPECT_EQ(AnalyticsEvents().front()["params"]["level"], "T0L0");
}

struct ResetCase {
    const char* what;
    eng::DateTime lastReset;
    bool resets;
};

class DailyBotResetTest : public FlowTest, public ::testing::WithParamInterface<ResetCase> {};

// The whole calendar date decides, not the hours passed: 22:00 the evening before is only twelve
// hours back and resets, the same day and month one year earlier resets too, while 08:00 on the
// same date keeps the type.
TEST_P(DailyBotResetTest, TheBotTypeGoesBackToEasyOnANewDayOnly) {
    const ResetCase& c = GetParam();
    auto& statistics = ink::StatisticsManager::Instance();
    // Both values go in before StartGame because the reset happens during start-up. Hard is the
    // starting type so that a reset to Easy is visible.
    statistics.SetLastBotSettingsResetDate(c.lastReset);
    statistics.SetCurrentBotType(BotType::Hard);
    StartGame();
    EXPECT_EQ(statistics.CurrentBotType(), c.resets ? BotType::Easy : BotType::Hard);
    // The stored date is compared with a later reading of the clock, which works because the test
    // clock stands still in between.
    EXPECT_EQ(statistics.LastBotSettingsResetDate(), c.resets ? eng::LocalClock::Now() : c.lastReset);
}

// The clock reads 2026-05-01 10:00 in every flow test.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyBotResetTest,
    ::testing::Values(ResetCase{"never reset", eng::DateTime::MinValue(), true},
                      ResetCase{"yesterday evening", eng::DateTime(2026, 4, 30, 22, 0, 0), true},
                      ResetCase{"a year ago today", eng::DateTime(2025, 5, 1, 9, 0, 0), true},
                      ResetCase{"this morning", eng::DateTime(2026, 5, 1, 8, 0, 0), false}));

TEST_F(FlowStateTest, TheStartButtonWaitsForTheOpponentThenTheLevelWaitsForADrawing) {
    ink::GameManager* game = StartGame();
    Record();
    game->StartMatch();
    // 1.9 and then 2.1 seconds in total bracket the two-second wait for an opponent, so the state
    // must still be Menu at the first check and Match at the second.
    RealSeconds(1.9f);
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    RealSeconds(0.2f);
    EXPECT_EQ(game->GameState(), GameStates::Match);
    EXPECT_EQ(level()->MatchState(), MatchStates::WaitDraw);
    ASSERT_NE(level()->Enemy(), nullptr);
    // WaitDraw is a state of the level, not of the game, so the recorder sees a single change.
    EXPECT_EQ(changes, (std::vector<StateChange>{{GameStates::Menu, GameStates::Match}}));

    // The first touch on the panel starts three half-second counts, then the fight.
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDrawing);
    EXPECT_EQ(level()->MatchState(), MatchStates::PreMatch);
    // Three counts of 0.5 make 1.5 seconds; the checks fall at 1.4 and 1.6.
    RealSeconds(1.4f);
    EXPECT_EQ(level()->MatchState(), MatchStates::PreMatch);
    RealSeconds(0.2f);
    EXPECT_EQ(level()->MatchState(), MatchStates::Match);
}

TEST_F(FlowStateTest, StartingOfflineChangesNothing) {
    ink::GameManager* game = StartGame();
    // Going offline only after StartGame leaves start-up unaffected, so it is StartMatch that
    // meets the lost connection.
    eng::Reachability::SetOffline(true);
    game->StartMatch();
    EXPECT_FALSE(ink::LevelManager::Instance()->IsMatchStarting());
    // Longer than the two-second wait, so a start that was merely delayed would show up here.
    RealSeconds(3.0f);
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    EXPECT_EQ(level()->Enemy(), nullptr);
}

TEST_F(FlowStateTest, PressingStartTwiceStartsOneMatch) {
    ink::GameManager* game = StartGame();
    Record();
    game->StartMatch();
    RealSeconds(1.0f);
    // The second press lands halfway through the wait. The three seconds that follow would also
    // cover a fresh two-second wait counted from this press, so a second start would add another
    // entry to `changes`.
    game->StartMatch();
    RealSeconds(3.0f);
    EXPECT_EQ(changes, (std::vector<StateChange>{{GameStates::Menu, GameStates::Match}}));
}

TEST_F(FlowStateTest, ABonusLevelStartsOnTheNextFrameWithoutAWait) {
    ink::GameManager* game = StartGame(OneLocation({"Bonus"}));
    game->StartMatch();
    // Even without a wait the switch does not happen inside StartMatch itself: the state is still
    // Menu when the call returns and becomes Match once frames run.
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    Frames(2);
    EXPECT_EQ(game->GameState(), GameStates::Match);
    EXPECT_EQ(level()->Enemy(), nullptr);
}

TEST_F(FlowStateTest, TheShopComesAndGoesAndTheMenuRestoresTimeScale) {
    ink::GameManager* game = StartGame();
    Record();
    game->OpenShop();
    // The scale is disturbed while the shop is open, so the 1.0 at the end has to come from the
    // return to the menu and not from a value that never moved.
    ink::TimeManager::SetTimeScale(0.5f);
    game->CloseShop();
    EXPECT_EQ(changes, (std::vector<StateChange>{{GameStates::Menu, GameStates::Shop},
                                                 {GameStates::Shop, GameStates::Menu}}));
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), 1.0f);
}

struct ResultCase {
    const char* what;
    const char* level;
    bool win;
    BotType before;
    // One Default win leaves Easy alone but turns Tutorial into Hard; a loss takes Medium down to
    // Easy and cannot go below Easy; a won Boss leaves Medium as it is.
    BotType after;
    // A loss keeps the level index at 0, yet shows the same 25 coins as a win.
    int wins, levelIndex, coinsShown;
    // Can differ from `win`: the Bonus row finishes with false and is still reported, and booked,
    // as a win.
    bool reportedWin;
};

class MatchResultTest : public FlowTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(MatchResultTest, AFinishedMatchBooksItsResult) {
    const ResultCase& c = GetParam();
    auto& statistics = ink::StatisticsManager::Instance();
    // With today as the reset date the daily reset at start-up does not fire; otherwise it would
    // replace `before` with Easy.
    statistics.SetLastBotSettingsResetDate(eng::LocalClock::Now());
    statistics.SetCurrentBotType(c.before);
    // The level is listed twice so that a win can move the level index from 0 to 1 within the
    // location.
    ink::GameManager* game = StartGame(OneLocation({c.level, c.level}));
    PlayToFight();
    ASSERT_EQ(level()->MatchState(), MatchStates::Match);
    level()->FinishLevel(c.win);
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    // No frame runs between FinishLevel and these checks: wins, battles, level index and bot type
    // are booked inside the call, while the game is still in the MatchOver phase of GameOver.
    EXPECT_EQ(game->GameState(), GameStates::GameOver);
    EXPECT_EQ(game->GameOverState(), GameOverStates::MatchOver);
    EXPECT_EQ(statistics.PlayerWinsCount(), c.wins);
    EXPECT_EQ(statistics.PlayerBattlesCount(), 1);
    EXPECT_EQ(statistics.CurrentLocationLevelIndex(), c.levelIndex);
    EXPECT_EQ(statistics.CurrentBotType(), c.after);
    EXPECT_EQ(statistics.CurrentResultProgress(), 0);  // counted when the result shows

    // Steps one frame at a time until the result phase begins. The limit of 200 frames turns a
    // phase that never ends into a failed assertion below instead of an endless loop.
    for (int i = 0; i < 200 && game->GameOverState() != GameOverStates::GameOver; ++i) Frames(1);
    ASSERT_EQ(game->GameOverState(), GameOverStates::GameOver);
    EXPECT_EQ(statistics.CurrentResultProgress(), 1);
    EXPECT_EQ(statistics.CurrentBonusLevelProgress(), 1);
    EXPECT_EQ(game->ResultCoinsValue(), c.coinsShown);
    EXPECT_EQ(game->LastGameOverData().isWin, c.reportedWin);
    const auto events = AnalyticsEvents();
    ASSERT_EQ(CountEvents("level_finish"), 1);
    EXPECT_EQ(events.back()["event"], "level_finish");
    EXPECT_EQ(events.back()["params"]["level"], c.level);
    EXPECT_EQ(events.back()["params"]["result"], c.reportedWin);
    // The comparison is exact, so the level's play time must not advance after the event has been
    // recorded.
    EXPECT_EQ(events.back()["params"]["time"].get<double>(), level()->PlayTime());
}

INSTANTIATE_TEST_SUITE_P(
    Results, MatchResultTest,
    ::testing::Values(
        ResultCase{"won default", "Default", true, BotType::Easy, BotType::Easy, 1, 1, 25, true},
        ResultCase{"won at the top", "Default", true, BotType::Tutorial, BotType::Hard, 1, 1, 25, true},
        ResultCase{"lost default", "Default", false, BotType::Medium, BotType::Easy, 0, 0, 25, false},
        ResultCase{"lost at the bottom", "Default", false, BotType::Easy, BotType::Easy, 0, 0, 25, false},
        ResultCase{"won boss", "Boss", true, BotType::Medium, BotType::Medium, 1, 1, 25, true},
        // Always won, the bot goes up, and there is no level coin reward.
        ResultCase{"bonus", "Bonus", false, BotType::Easy, BotType::Medium, 1, 1, 0, true}));

// Breakable crates credit their coins as they land and book them with the level as well, so the
// result's claim pays only the rest.
struct ClaimCase {
    const char* level;
    // `shown` is everything the level earned, `claimed` what the result still has to pay. With 40
    // coins picked up in the arena, Bonus shows 40 and pays 0, while Default adds its 25, shows 65
    // and pays 25.
    int shown, claimed;
};

class ResultClaimTest : public FlowTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ResultClaimTest, LeavesOutWhatTheArenaAlreadyPaid) {
    const ClaimCase& c = GetParam();
    ink::GameManager* game = StartGame(OneLocation({c.level, c.level}));
    PlayToFight();
    // Collected before FinishLevel, while the match still runs, so the coins count towards this
    // level's result.
    ink::LevelManager::Instance()->CollectCurrency(ink::CurrencyRewardInfo(ink::CurrencyType::Coins, 40));
    level()->FinishLevel(true);
    for (int i = 0; i < 200 && game->GameOverState() != GameOverStates::GameOver; ++i) Frames(1);
    ASSERT_EQ(game->GameOverState(), GameOverStates::GameOver);
    EXPECT_EQ(game->ResultCoinsValue(), c.shown);
    EXPECT_EQ(game->ResultClaimCoinsValue(), c.claimed);
    EXPECT_EQ(game->ResultClaimGemsValue(), 0);
}

INSTANTIATE_TEST_SUITE_P(Claims, ResultClaimTest,
                         ::testing::Values(ClaimCase{"Bonus", 40, 0}, ClaimCase{"Default", 40 + 25, 25}));

TEST_F(FlowStateTest, MatchOverIsTwoRealSecondsOfSlowMotion) {
    ink::GameManager* game = StartGame();
    PlayToFight();
    level()->FinishLevel(true);
    // Slow motion applies as soon as FinishLevel returns. The phase is measured in real time, so
    // the slowed scale must not stretch it: it still holds at 1.9 seconds and has ended by 2.1.
    // The result then restores the scale and sends level_finish.
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), game->gameSettings.matchOverTimeScale);
    RealSeconds(1.9f);
    EXPECT_EQ(game->GameOverState(), GameOverStates::MatchOver);
    EXPECT_EQ(CountEvents("level_finish"), 0);
    RealSeconds(0.2f);
    EXPECT_EQ(game->GameOverState(), GameOverStates::GameOver);
    EXPECT_FLOAT_EQ(ink::TimeManager::timeScale(), 1.0f);
    EXPECT_EQ(CountEvents("level_finish"), 1);
}

TEST_F(FlowStateTest, GameOverSwitchesTheDrawingOffBeforeAnyoneHearsOfIt) {
    ink::GameManager* game = StartGame();
    game->StartMatch();
    RealSeconds(2.1f);
    ink::Drawer* drawer = level()->WeaponCreateModule()->drawer.Get();
    // Without this precondition the last check could pass with a drawer that had never been on.
    ASSERT_TRUE(drawer->isActive);
    bool drawingOn = true;
    // The drawer is sampled inside the handler because a look after FinishLevel could not tell
    // which came first. `drawingOn` starts as true, so the test also fails if the GameOver change
    // is never announced.
    ink::GameManager::GameStateChangedEvent().Subscribe([&](GameStates, GameStates to) {
        if (to == GameStates::GameOver) drawingOn = drawer->isActive;
    });
    ink::EventsManager::Instance().Send(ink::EventKeys::GameStartDrawing);
    RealSeconds(1.6f);
    level()->FinishLevel(false);
    EXPECT_FALSE(drawingOn);
}

TEST_F(FlowStateTest, LoadGameBuildsTheNextLevelAndReturnsToTheMenuAfterItsDelay) {
    ink::GameManager* game = StartGame(OneLocation({"N0L0", "N0L1"}));
    PlayToFight();
    level()->FinishLevel(true);
    // Gets past the slow motion into the result phase before recording starts, which keeps the
    // change into GameOver out of `changes`.
    RealSeconds(2.1f);
    Record();
    game->LoadGame(1.0f);
    // LoadGame swaps the level within the call, but the game state follows only after the
    // one-second delay, so for that time the new level exists under GameOver.
    EXPECT_EQ(level()->LevelName(), "N0L1");
    EXPECT_EQ(game->GameState(), GameStates::GameOver);
    RealSeconds(1.1f);
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    EXPECT_EQ(changes, (std::vector<StateChange>{{GameStates::GameOver, GameStates::Menu}}));
    // One for the level built at start-up and one for the level that LoadGame built.
    EXPECT_EQ(CountEvents("level_start"), 2);
}

}  // namespace
}  // namespace flowtest
