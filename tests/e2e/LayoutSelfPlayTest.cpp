// Self-play with the layout check on, on a small and a large phone and a wide window: every screen it
// passes through (menu, popups, the fight, results, shop) reads without a text over another, out of
// the safe area or cut.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "GameProcess.h"
#include "e2e/PlayLog.h"

namespace {

std::string RunGame(const std::string& arguments, int& exitCode) {
    e2e::GameProcess run = e2e::RunGameProcess(arguments, "", "2>/dev/null");
    exitCode = run.exitCode;
    return std::move(run.output);
}

TEST(LayoutSelfPlayTest, EveryScreenSelfPlayMeetsReadsOnPhonesAndAWideWindow) {
    for (const char* window : {"540x960", "1080x1920", "1280x720"}) {
        SCOPED_TRACE(window);
        test::TempDir dir;
        int exitCode = -1;
        const std::string out =
            RunGame(std::string("--headless --window ") + window +
                        " --layout-check 15 --frames 9000 --seed 21 --save-dir " + dir.path().string(),
                    exitCode);
        ASSERT_EQ(exitCode, 0);
        const playlog::LayoutLog log = playlog::ReadLayout(out);
        auto seen = [&log](const std::string& screen) {
            return std::any_of(log.checked.begin(), log.checked.end(),
                               [&screen](const std::string& s) { return s.rfind(screen, 0) == 0; });
        };
        EXPECT_TRUE(seen("MenuCanvas"));
        EXPECT_TRUE(seen("GameCanvas"));
        EXPECT_TRUE(seen("GameOver"));
        std::string faults;
        for (const std::string& f : log.faults) faults += "\n  " + f;
        EXPECT_TRUE(log.faults.empty()) << faults;
    }
}

}  // namespace
