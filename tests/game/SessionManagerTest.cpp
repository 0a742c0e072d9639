/*
 * Checks that launches are counted in the save store and that play time is reported in steps of a
 * real minute. Each test starts the session through the fixture, which counts the step events,
 * then drives time by hand with frames of a chosen length. Restart stands for quitting and
 * launching again: what was saved must come back, and what lived in memory must not.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/GameTestFixture.h"
#include "src/core/CustomUpdater.h"
#include "src/game/SessionManager.h"

namespace ink {
namespace {

class SessionTest : public gametest::GameTest {
protected:
    // Starts the session (as the game manager does at start-up) and counts its play-time steps.
    SessionManager& StartSession() {
        SessionManager& session = SessionManager::Instance();
        session.PlayTimeStepEvent.Subscribe([this] { ++steps; });
        return session;
    }
    int steps = 0;
};

TEST_F(SessionTest, EachLaunchCountsOneSession) {
    EXPECT_EQ(StartSession().SessionsCount(), 1);
    // Further calls within one launch reach the same session and must not count again.
    SessionManager::Instance().DummyCall();
    EXPECT_EQ(SessionManager::Instance().SessionsCount(), 1);
    Restart();
    EXPECT_EQ(StartSession().SessionsCount(), 2);
    Restart();
    EXPECT_EQ(StartSession().SessionsCount(), 3);
    EXPECT_EQ(eng::SaveFiles::Load<int>("sessions_count", 0), 3);
}

TEST_F(SessionTest, PlayTimeStepsEveryRealMinuteWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.2f, 0.0f}) {
        SCOPED_TRACE(scale);
        Restart();
        // The fixture outlives Restart, so the count of the previous scale has to be cleared by
        // hand.
        steps = 0;
        StartSession();
        eng::Time::SetTimeScale(scale);
        Frames(4 * 59, 0.25f);  // 59 s
        EXPECT_EQ(steps, 0);
        Frames(4 * 2, 0.25f);  // 61 s
        EXPECT_EQ(steps, 1);
        Frames(4 * 59, 0.25f);  // 120 s: the first step came at 60.25 s
        EXPECT_EQ(steps, 1);
        Frames(4, 0.25f);  // 121 s
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(SessionTest, ALongAbsenceCountsAsOneStep) {
    StartSession();
    Frames(2);
    engine->SetPaused(true);
    // Thirty minutes would make thirty steps if each missed minute were paid out. The 61 s that
    // follow bring just one more, so no remainder is carried over.
    engine->manualClock()->Advance(30 * 60);
    engine->SetPaused(false);
    Frames(2);
    EXPECT_EQ(steps, 1);
    Frames(4 * 61, 0.25f);
    EXPECT_EQ(steps, 2);
}

TEST_F(SessionTest, TheDailyRewardFlagLivesInMemoryOnly) {
    StartSession().IsDailyRewardWasShowed = true;
    Restart();
    EXPECT_FALSE(StartSession().IsDailyRewardWasShowed);
}

TEST_F(SessionTest, QuittingLeavesTheUpdaterWithoutTheSession) {
    StartSession();
    // The unscaled list is what keeps the steps coming at time scale 0.
    EXPECT_TRUE(CustomUpdater::Instance()->IsRegisteredUnscaled(&SessionManager::Instance()));
    Restart();  // the sanitizer build checks that nothing calls the old session
    Frames(5);
    EXPECT_EQ(CustomUpdater::Instance()->unscaledCount(), 0u);
}

}  // namespace
}  // namespace ink
