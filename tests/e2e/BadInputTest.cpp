// The real program refusing bad input before it starts: a bad command line exits 2, broken game
// data exits 1, and both say what is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GameProcess.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

using GameRun = e2e::GameProcess;

GameRun Game(const std::string& arguments, const std::string& environment = "") {
    return e2e::RunGameProcess(arguments, environment);
}

// Each case is a separate run of the program that must exit with 2 and print the expected text.
// The closing run at the upper limit shows that the check does not refuse a valid seed as well.
TEST(BadInputTest, NumbersOutOfRangeOnTheCommandLineAreRefused) {
    test::TempDir dir;
    // The leading space separates these options from the ones under test. In the --frames cases a
    // valid --frames 1 therefore follows the bad value, and the run must still be refused.
    const std::string save = " --headless --frames 1 --save-dir " + dir.path().string();
    struct Case {
        std::string args;
        const char* message;
    };
    // The messages are searched for as fragments, so most give only the opening words; the first
    // also pins the permitted range. The --frames value 9223372036854775808 is 2 to the power 63,
    // one past the signed 64-bit limit.
    const Case cases[] = {
        // One past the unsigned 64-bit limit, and far past it: not capped to the largest value.
        {"--seed 18446744073709551616", "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--seed 99999999999999999999", "--seed needs a whole number"},
        {"--seed -1", "--seed needs a whole number"},
        {"--seed 12abc", "--seed needs a whole number"},
        {"--frames 9223372036854775808", "--frames needs a whole number of frames"},
        {"--frames -5", "--frames needs a whole number of frames"},
        {"--screenshot-at 99999999999999999999:a.png", "--screenshot-at needs a frame number"},
        {"--window 99999999999999999999x960", "--window needs a size"},
        {"--window 540x960x2", "--window needs a size"},
        {"--layout-check 0", "--layout-check needs a whole number of frames"},
    };
    for (const Case& c : cases) {
        const GameRun run = Game(c.args + save);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << " printed: " << run.output;
    }
    // The largest seed is a seed like any other.
    EXPECT_EQ(Game("--seed 18446744073709551615" + save).exitCode, 0);
}

// A copy of the content folder with one thing broken; the game must not start, and must name the
// file and the field.
TEST(BadInputTest, BrokenGameDataStopsTheStartNamingFileAndField) {
    struct Case {
        const char* name;
        // Receives the data folder inside the copied content, so a case can delete, replace or
        // rewrite files there without touching the source tree.
        std::function<void(const fs::path& data)> breakIt;
        const char* message;
    };
    // Opening the stream empties an existing file, so the text replaces all of it. The temporary
    // stream closes at the end of the statement, which puts the text on disk before the program is
    // run.
    const auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
    const Case cases[] = {
        {"a folder for Gestures.json",
         [](const fs::path& d) {
             // The file has to go first, since a folder cannot be created under a name already in
             // use.
             fs::remove(d / "Gestures.json");
             fs::create_directory(d / "Gestures.json");
         },
         "Gestures.json: it is a folder"},
        {"Screens.json missing", [](const fs::path& d) { fs::remove(d / "Screens.json"); },
         "Data/Screens is missing"},
        {"Screens.json truncated", [&](const fs::path& d) { write(d / "Screens.json", R"({"screens": [)"); },
         "Screens.json) is malformed"},
        {"Screens.json mistyped",
         [&](const fs::path& d) { write(d / "Screens.json", R"({"screens": "MenuCanvas"})"); },
         "screens: expected a list"},
        {"Screens.json with an unknown field",
         [&](const fs::path& d) {
             // The required list stays valid here, leaving the extra field as the only thing to
             // complain about.
             write(d / "Screens.json", R"({"screens": ["MenuCanvas"], "screen": []})");
         },
         "screen: is not a known field"},
        {"Screens.json naming no screen template",
         [&](const fs::path& d) { write(d / "Screens.json", R"({"screens": ["MenuCanvas", "MenuCanvs"]})"); },
         "screens[1]: there is no screen template \"MenuCanvs\""},
        {"a hit force no match can end with",
         [&](const fs::path& d) { write(d / "FightSettings.json", R"({"playerMinHitForce": -1e9})"); },
         "playerMinHitForce: must be within 0..1000000"},
        {"a malformed optional asset",
         [&](const fs::path& d) { write(d / "RagdollSettings.json", R"({"TimeStep": 0})"); },
         "TimeStep: must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder and a fresh copy per case keep one case's damage from showing up in the
        // next.
        test::TempDir dir;
        const fs::path content = dir.path() / "content";
        // Without the recursive option the copy would stop short of the subfolders, and the data
        // folder edited next would not be there.
        fs::copy(INKBRAWL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
        c.breakIt(content / "data");
        // The environment variable points the program at the damaged copy. The frame limit is
        // there so that a run which does start still comes to an end.
        const GameRun run =
            Game("--headless --autoplay --frames 600 --save-dir " + (dir.path() / "save").string(),
                 "INKBRAWL_CONTENT_DIR=" + content.string());
        // These checks do not stop the loop, so one failing case still lets the others run, and
        // the trace above names the case that failed.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("not starting"), std::string::npos) << run.output;
    }
}

}  // namespace
