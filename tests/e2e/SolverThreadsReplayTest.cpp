// A whole seeded match played with the physics on one solver thread replays on two with every
// fingerprint as recorded: the real fighters, their weapons and the arena's hazards come out the
// same to the bit either way.
#include <gtest/gtest.h>

#include <string>

#include "GameProcess.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

TEST(SolverThreadsReplay, AMatchOnOneSolverThreadReplaysOnTwo) {
    INK_SKIP_ON_WEB("it starts the game");
    test::TempDir dir;
    const std::string recording = (dir.path() / "one-thread.jsonl").string();
    const e2e::GameProcess one = e2e::RunGameProcess(
        "--headless --frames 1500 --autoplay-style normal --seed 5 --solver-threads 1 --save-dir " +
        (dir.path() / "save-a").string() + " --record " + recording);
    ASSERT_EQ(one.exitCode, 0) << one.output;
    const e2e::GameProcess two =
        e2e::RunGameProcess("--headless --solver-threads 2 --save-dir " + (dir.path() / "save-b").string() +
                            " --replay " + recording);
    EXPECT_EQ(two.exitCode, 0) << two.output;
    EXPECT_NE(two.output.find("every fingerprint as recorded"), std::string::npos) << two.output;

    const e2e::GameProcess bad = e2e::RunGameProcess("--headless --solver-threads 3");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--solver-threads needs 1 or 2"), std::string::npos) << bad.output;
}

}  // namespace
