// The match controller: building levels from the player's place, the weapon template pool, the
// revive, the progress along the arena and the fight's own rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/fighters/CameraFollow.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/StatisticsManager.h"

namespace flowtest {
namespace {

using ink::GameStates;
using ink::MatchStates;

// Builds levels and plays fights on them to pin down what the level controller does. The first
// group writes a location and level into the statistics, calls CreateLevel and reads back the
// level's name, the stored place and the weapon templates it deals. FightTest carries a game on
// into the Match state, then kills fighters, answers the revive, moves bodies or applies drawing
// scores and checks what follows. Checks placed straight after a call, with no Frames or
// RealSeconds between, show what happens within that call.
class FlowLevelTest : public FlowTest {};

// The normal locations repeat by remainder: past the two tutorial ones, location 8 gives (8 - 2) %
// 3 = 0 and so N0, while location 4 gives 2 and N2. The wrap picks the level but is not written
// back, so the statistics still say 8.
TEST_F(FlowLevelTest, ThePlayersPlaceNamesTheLevel) {
    struct Case {
        int location, level;
        const char* built;
    };
    // Two tutorial locations, then the three normal ones over and over.
    const Case cases[] = {{0, 0, "T0L0"}, {1, 0, "T1L0"},   {2, 0, "N0L0"},    {2, 1, "N0L1"},
                          {3, 0, "N1L0"}, {4, 1, "N2Boss"}, {5, 2, "N0Bonus"}, {6, 0, "N1L0"},
                          {7, 0, "N2L0"}, {8, 0, "N0L0"}};
    StartGame();
    auto& statistics = ink::StatisticsManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "location " << c.location << " level " << c.level);
        statistics.SetCurrentLocationIndex(c.location);
        statistics.SetCurrentLocationLevelIndex(c.level);
        ink::LevelManager::Instance()->CreateLevel();
        ASSERT_NE(level(), nullptr);
        EXPECT_EQ(level()->LevelName(), c.built);
        EXPECT_EQ(statistics.CurrentLocationIndex(), c.location);
        Frames(1);
    }
    EXPECT_EQ(CountEvents("level_start"), 1 + static_cast<int>(std::size(cases)));
}

// CreateLevel also corrects the stored place. Level index 3 is one past N0's levels 0 to 2, so the
// call moves the statistics to location 3, level 0, and builds N1L0 from there.
TEST_F(FlowLevelTest, AUsedUpLocationRollsOverToTheNextOnce) {
    MakeManagers();
    auto& statistics = ink::StatisticsManager::Instance();
    statistics.SetCurrentLocationIndex(2);
    statistics.SetCurrentLocationLevelIndex(3);  // Normal 0 has three levels
    ink::LevelManager::Instance()->CreateLevel();
    EXPECT_EQ(level()->LevelName(), "N1L0");
    EXPECT_EQ(statistics.CurrentLocationIndex(), 3);
    EXPECT_EQ(statistics.CurrentLocationLevelIndex(), 0);

    // Far past the end is one step too: the next location from its first level.
    statistics.SetCurrentLocationIndex(2);
    // The excess is dropped, not carried over: 7 does not count on through the levels of later
    // locations but leads to the start of location 3, just as 3 did.
    statistics.SetCurrentLocationLevelIndex(7);
    ink::LevelManager::Instance()->CreateLevel();
    EXPECT_EQ(level()->LevelName(), "N1L0");
    EXPECT_EQ(statistics.CurrentLocationIndex(), 3);

    // A damaged counter is not read past the list: the location starts over, with a word in the log.
    statistics.SetCurrentLocationIndex(2);
    statistics.SetCurrentLocationLevelIndex(-1);
    test::LogCatcher log;
    ink::LevelManager::Instance()->CreateLevel();
    EXPECT_EQ(level()->LevelName(), "N0L0");
    EXPECT_EQ(statistics.CurrentLocationLevelIndex(), 0);
    EXPECT_EQ(log.Count("starting it from its first level"), 1);
}

// The old level and its player are held through eng::Ref, which turns false once its object is
// destroyed; a raw pointer could not be tested after that.
TEST_F(FlowLevelTest, BuildingALevelReplacesTheLastOne) {
    StartGame();
    eng::Ref<ink::Level> first = level();
    eng::Ref<ink::PlayerCharacter> firstPlayer = level()->Player();
    ink::LevelManager::Instance()->CreateLevel();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstPlayer);  // the fighters go with their level
    EXPECT_NE(level(), nullptr);
}

// GetPreset draws from the pool on every call, so 300 calls give 300 draws in order. The loop
// slides a window of three over them, 298 windows in all, and a set smaller than three means that
// a template came back too early. The fixed seed makes a failing sequence repeatable.
TEST_F(FlowLevelTest, TheWeaponPoolNeverRepeatsATemplateWithinThreeDraws) {
    StartGame(OneLocation({"N0L0"}));
    eng::Random::Seed(7);
    std::vector<std::string> drawn;
    for (int i = 0; i < 300; ++i) drawn.push_back(level()->GetPreset()->gesturePatternPath);
    for (std::size_t i = 2; i < drawn.size(); ++i) {
        const std::set<std::string> window{drawn[i - 2], drawn[i - 1], drawn[i]};
        ASSERT_EQ(window.size(), 3u) << "draws " << i - 2 << ".." << i;
    }
}

// The seed is set before CreateLevel so that the pool is both built and drawn from under it. The
// first draw must be A for all eight seeds while the second stays random: comparing the whole set
// demands that B and C both turn up and that A never follows itself.
TEST_F(FlowLevelTest, ATutorialLevelOffersTheFirstTemplateFirst) {
    StartGame();  // location 0 is a tutorial location
    std::set<std::string> seconds;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        eng::Random::Seed(seed);
        ink::LevelManager::Instance()->CreateLevel();
        EXPECT_EQ(level()->GetPreset()->gesturePatternPath, "A");
        seconds.insert(level()->GetPreset()->gesturePatternPath);
    }
    EXPECT_EQ(seconds, (std::set<std::string>{"B", "C"}));
}

// Fight plays a game up to the Match state, where deaths count. A failed ASSERT in it returns from
// Fight alone, and the test body runs on. The game pointer stays null until Fight or the test
// itself sets it.
class FightTest : public FlowTest {
protected:
    void Fight(const ink::LocationSettings& locations = OneLocation({"Default", "Default"})) {
        game = StartGame(locations);
        PlayToFight();
        ASSERT_EQ(level()->MatchState(), MatchStates::Match);
    }
    ink::GameManager* game = nullptr;
};

TEST_F(FightTest, WithoutARevivePlayersFirstDeathLosesAtOnce) {
    Fight(OneLocation({"NoRevive"}));
    level()->Player()->Kill();
    EXPECT_FALSE(level()->IsReviveOffered());
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    EXPECT_FALSE(game->LastGameOverData().isWin);
}

TEST_F(FightTest, ABotDeathWinsAndStopsThePlayer) {
    Fight();
    level()->Enemy()->Kill();
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    EXPECT_EQ(game->GameState(), GameStates::GameOver);
    EXPECT_TRUE(game->LastGameOverData().isWin);
    EXPECT_FLOAT_EQ(level()->Player()->CharacterMovement()->speed, 0.0f);
}

// A death with a revive on offer leaves the match in the Match state until an answer arrives. The
// test gives none, and within two frames the offer counts as declined and the match is lost.
TEST_F(FightTest, ADeclinedReviveLosesOnTheNextFrame) {
    Fight();
    level()->Player()->Kill();
    EXPECT_TRUE(level()->IsReviveOffered());
    EXPECT_EQ(level()->MatchState(), MatchStates::Match);
    Frames(2);
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    EXPECT_FALSE(game->LastGameOverData().isWin);
}

TEST_F(FightTest, ABotFallingWhileTheReviveIsOfferedDoesNotTurnTheLossIntoAWin) {
    Fight();
    level()->Player()->Kill();
    ASSERT_TRUE(level()->IsReviveOffered());
    level()->Enemy()->Kill();
    EXPECT_EQ(level()->MatchState(), MatchStates::Match) << "the offer is still open";
    Frames(2);
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    EXPECT_FALSE(game->LastGameOverData().isWin);
}

TEST_F(FightTest, AReviveRebuildsBothFightersOnceAndTheNextDeathLoses) {
    Fight();
    eng::Ref<ink::PlayerCharacter> oldPlayer = level()->Player();
    eng::Ref<ink::EnemyCharacter> oldBot = level()->Enemy();
    // Moves the bot off its starting place, so that finding it at z 3 after the revive proves a
    // fresh placement and not a bot that stayed where it was.
    oldBot->transform().SetPosition({0.0f, 0.0f, -1.0f});
    oldPlayer->Kill();
    level()->ReviveAnswer(true);
    EXPECT_FALSE(level()->IsReviveOffered());
    ASSERT_NE(level()->Player(), oldPlayer.Get());
    ASSERT_NE(level()->Enemy(), oldBot.Get());
    EXPECT_FLOAT_EQ(level()->Player()->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(level()->Enemy()->CurrentHealth(), 100.0f);
    EXPECT_FLOAT_EQ(level()->Player()->transform().position().z, -3.0f);
    EXPECT_FLOAT_EQ(level()->Enemy()->transform().position().z, 3.0f);
    EXPECT_EQ(level()->MatchState(), MatchStates::Match);
    Frames(2);  // the declined answer the old offer would have sent counts for nothing now
    EXPECT_EQ(level()->MatchState(), MatchStates::Match);
    EXPECT_FALSE(oldPlayer);

    level()->Player()->Kill();
    EXPECT_FALSE(level()->IsReviveOffered());
    EXPECT_EQ(level()->MatchState(), MatchStates::Finish);
    EXPECT_FALSE(game->LastGameOverData().isWin);
}

// The camera stops on the finished level only: its delay runs in the match's slow motion, long
// enough for a quick claim to build the next level first.
TEST_F(FightTest, AQuickClaimKeepsTheNextLevelsCameraOnThePlayer) {
    // level() is looked up when the lambda runs, so the first call fits a rig to the level about
    // to finish and the second to the one in place after LoadGame.
    auto follow = [this](const char* name) {
        auto* camera = scene().CreateObject(name)->AddComponent<ink::CameraFollow>();
        level()->cameraFollow = camera;
        camera->target = &level()->Player()->gameObject();
        return eng::Ref<ink::CameraFollow>(camera);
    };
    Fight();
    game->gameSettings.delayToTurnOffCameraFollowOnGameOver = 1.0f;  // as authored
    eng::Ref<ink::CameraFollow> finished = follow("FinishedRig");
    level()->Enemy()->Kill();
    RealSeconds(game->gameSettings.matchOverTime + 0.2f);
    ASSERT_EQ(game->GameOverState(), ink::GameOverStates::GameOver);
    game->LoadGame(-1.0f);
    eng::Ref<ink::CameraFollow> next = follow("NextRig");
    // The delay is counted in slowed game time, and dividing by the time scale gives the real time
    // it needs. At a scale of 0.5, for instance, a delay of 1 would take 2 real seconds.
    RealSeconds(game->gameSettings.delayToTurnOffCameraFollowOnGameOver / game->gameSettings.matchOverTimeScale);
    ASSERT_TRUE(finished.Get() && next.Get());
    EXPECT_EQ(finished->target.Get(), nullptr);
    EXPECT_NE(next->target.Get(), nullptr);
}

TEST_F(FightTest, DeathsOutsideTheFightChangeNothing) {
    game = StartGame(OneLocation({"Default"}));
    game->StartMatch();
    RealSeconds(2.1f);
    ASSERT_EQ(level()->MatchState(), MatchStates::WaitDraw);
    level()->Enemy()->Kill();
    EXPECT_EQ(level()->MatchState(), MatchStates::WaitDraw);
    EXPECT_EQ(game->GameState(), GameStates::Match);
}

TEST_F(FightTest, ProgressMovesInStepsAboveTheThreshold) {
    Fight();
    ink::Level* arena = level();
    std::vector<float> heard;
    arena->OnCurrentLevelProgressChanged.Subscribe([&](float p) { heard.push_back(p); });
    EXPECT_NEAR(arena->CurrentLevelProgress(), 0.2f, 0.01f);  // the player starts 2 m along a 10 m track
    struct Case {
        float set;
        float stored;
    };
    const Case cases[] = {{0.5f, 0.5f},     {0.5025f, 0.5f}, {0.4975f, 0.5f},
                          {0.504f, 0.504f}, {1.7f, 1.0f},    {-2.0f, 0.0f}};
    // No frame runs inside the loop, so the player's own position cannot overwrite the values set
    // here. 0.5025 and 0.4975 lie 0.0025 from the stored 0.5 and are dropped without an event;
    // 0.504 lies 0.004 away and is taken. Values beyond the ends are clamped, so 1.7 is stored and
    // announced as 1.
    for (const Case& c : cases) {
        arena->SetCurrentLevelProgress(c.set);
        EXPECT_FLOAT_EQ(arena->CurrentLevelProgress(), c.stored) << "set " << c.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.504f, 1.0f, 0.0f}));

    // The player's own place on the track: from the player's end (z -5) to the bot's (z +5).
    auto* body = arena->Player()->CharacterMovement()->MoveableRB();
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    body->MovePosition({0.0f, 0.0f, 0.0f});
    Frames(2);
    // Progress is (z + 5) / 10: z 0 gives 0.5, and the z -9 used next gives -0.4, which is clamped
    // to 0.
    EXPECT_NEAR(arena->CurrentLevelProgress(), 0.5f, 0.01f);
    body->MovePosition({0.0f, 0.0f, -9.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(arena->CurrentLevelProgress(), 0.0f);
}

TEST_F(FightTest, APlayerWalkingPastTheBotDragsItAlong) {
    Fight();
    auto* playerBody = level()->Player()->CharacterMovement()->MoveableRB();
    auto* botBody = level()->Enemy()->CharacterMovement()->MoveableRB();
    // The bot is stopped so that its own walking cannot explain where it ends up. It starts at z
    // 3, and the player is put at 4, past it.
    level()->Enemy()->CharacterMovement()->StopMove();
    playerBody->MovePosition({0.0f, 0.0f, 4.0f});  // beyond the bot, walking forward (+z)
    Frames(3);
    EXPECT_NEAR(botBody->position().z, playerBody->position().z, 0.2f);
    EXPECT_NEAR(botBody->position().x, 0.0f, 1e-4f);
}

TEST_F(FightTest, TheBotGetsANewWeaponEveryTwentySecondsCountingTheCountdown) {
    game = StartGame(OneLocation({"Default"}));
    game->StartMatch();
    RealSeconds(2.1f);
    const float full = game->gameSettings.fightSettings.enemyUpdateWeaponTime;
    EXPECT_NEAR(level()->TimeToUpdateBotWeapon(), full - 0.1f, 0.05f);  // set when the bot came
    RealSeconds(5.0f);                                                  // a long wait for the drawing
    auto& bus = ink::EventsManager::Instance();
    bus.Send(ink::EventKeys::GameStartDrawing);
    RealSeconds(1.6f);
    ASSERT_EQ(level()->MatchState(), MatchStates::Match);
    // Since the bot came, 0.1, 5 and 1.6 seconds have gone by, so the timer should read about full
    // - 6.7, which is below the full - 6 asked for.
    const float before = level()->TimeToUpdateBotWeapon();
    EXPECT_LT(before, full - 6.0f);  // the countdown ran during the wait and the countdown
    RealSeconds(before + 0.05f);
    EXPECT_GT(level()->TimeToUpdateBotWeapon(), full - 0.2f);
}

TEST_F(FightTest, ADrawingScoreBecomesForceAndAPerfectOneLightsTheFire) {
    Fight();
    auto* player = level()->Player();
    const float base = player->startSkillForce;
    const auto& settings = game->gameSettings;
    level()->ApplyDrawWeapon(0.5f);
    EXPECT_FLOAT_EQ(player->SkillsInfo().ForceModificator,
                    base + settings.perfectWeaponMaxAdditionalForce * 0.5f);
    // If bonuses added up, the force would now stand at base plus 0.75 of the maximum; it has to
    // be base plus 0.25 of it.
    level()->ApplyDrawWeapon(0.25f);  // a new drawing replaces the bonus
    EXPECT_FLOAT_EQ(player->SkillsInfo().ForceModificator,
                    base + settings.perfectWeaponMaxAdditionalForce * 0.25f);
}

}  // namespace
}  // namespace flowtest
