// Recordings of the real program: a seeded run repeats bit for bit, a windowed run replays headless,
// a bad recording is refused, a replay that drifts says where, and a crash leaves a replay that plays.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

namespace fs = std::filesystem;

using GameRun = e2e::GameProcess;

// The default redirection sends stderr into stdout, so the refusals, drift messages and crash
// notices that the tests look for all end up in `output`.
GameRun Game(const std::string& arguments, const std::string& environment = "") {
    return e2e::RunGameProcess(arguments, environment);
}

// Newlines are dropped, so a file with and without a last newline reads the same. A file that
// can't be opened gives an empty list, which callers have to check for.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Replaces what the file held and ends each line with a newline, the last one too. Binary mode
// keeps that newline a single byte on every platform.
void Write(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const auto& l : lines) out << l << '\n';
}

// The fingerprint and result lines: what two runs of the same match must share.
std::vector<std::string> Prints(const fs::path& file) {
    // Order is kept and lines stay whole, so comparing two of these lists also catches a print
    // that is missing, extra or out of place.
    std::vector<std::string> prints;
    for (const auto& l : Lines(file))
        if (l.find("\"e\":\"print\"") != std::string::npos || l.find("\"e\":\"result\"") != std::string::npos)
            prints.push_back(l);
    return prints;
}

// Builds only arguments: no seed, frame count or autoplay, because the recording settles those and
// the game exits with 2 when they are added. `save` must hold the same save files the recording
// started from.
std::string Replay(const fs::path& file, const fs::path& save) {
    return "--headless --save-dir " + save.string() + " --replay " + file.string();
}

TEST(ReplayTest, SeededMatchesRepeatBitForBitAndReplay) {
    INK_SKIP_ON_WEB("it starts the game");
    test::TempDir dir;
    struct Case {
        const char* style;
        int seed;
    };
    // A match each, to its result screen: the drawing, the fight and the ads in between.
    for (const Case c : {Case{"normal", 3}, Case{"newcomer", 8}}) {
        const std::string base = std::string("--headless --frames 1500 --autoplay-style ") + c.style +
                                 " --seed " + std::to_string(c.seed);
        // Three save folders per style, since a run leaves progress behind: a second run or a
        // replay in a used folder would start from another save.
        const fs::path a = dir.path() / (std::string(c.style) + "-a.jsonl");
        const fs::path b = dir.path() / (std::string(c.style) + "-b.jsonl");
        const fs::path saveA = dir.path() / (std::string(c.style) + "-save-a");
        const fs::path saveB = dir.path() / (std::string(c.style) + "-save-b");
        const fs::path saveC = dir.path() / (std::string(c.style) + "-save-c");
        ASSERT_EQ(Game(base + " --save-dir " + saveA.string() + " --record " + a.string()).exitCode, 0);
        ASSERT_EQ(Game(base + " --save-dir " + saveB.string() + " --record " + b.string()).exitCode, 0);
        const auto prints = Prints(a);
        // Two empty lists would also compare equal, so a minimum number of prints is required
        // before the comparison means anything.
        ASSERT_GE(prints.size(), 15u) << c.style;
        EXPECT_EQ(prints, Prints(b)) << c.style << ": the same seed, save and input gave another match";
        EXPECT_TRUE(
            std::any_of(prints.begin(), prints.end(),
                        [](const std::string& l) { return l.find("\"e\":\"result\"") != std::string::npos; }))
            << "no match ended: " << c.style;

        // Replays into the untouched third folder; the first recording's own folder now holds the
        // progress of its run.
        const GameRun replay = Game(Replay(a, saveC));
        EXPECT_EQ(replay.exitCode, 0) << replay.output;
        EXPECT_NE(replay.output.find("every fingerprint as recorded"), std::string::npos) << replay.output;
    }
}

TEST(ReplayTest, AWindowedRecordingReplaysHeadless) {
    INK_SKIP_ON_WEB("it opens a window");
    test::TempDir dir;
    const fs::path file = dir.path() / "window.jsonl";
    // No --headless here: the window path runs in full, with SDL's offscreen driver standing in
    // for a display. With abort_on_error a sanitizer report ends the program by a signal, so the
    // exit code check below fails on it.
    const GameRun windowed =
        Game("--autoplay --seed 11 --frames 1100 --save-dir " + (dir.path() / "w").string() + " --record " +
                 file.string(),
             // The software GL driver keeps allocations a sanitizer build's leak checker cannot
             // attribute; address checks stay on.
             "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
    const auto lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    // The recording's first line is its header, and it must carry the window's size for the
    // pointer positions to mean the same in a headless replay.
    EXPECT_NE(lines[0].find("\"width\":540,\"height\":960"), std::string::npos) << lines[0];
    // The stroke went through SDL: pointer lines on the window's own pixels.
    EXPECT_GT(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("\"e\":\"pointer\"") != std::string::npos; }),
        50);
    const GameRun replay = Game(Replay(file, dir.path() / "h"));
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    // The count equals the --frames of the recorded run, so the replay went through to the end and
    // did not stop early.
    EXPECT_NE(replay.output.find("replay: 1100 frames"), std::string::npos) << replay.output;
}

// Makes one good recording for each test, which the tests then damage in copies. GoogleTest builds
// a new fixture per test, so no edit or save folder carries over. If an assertion in SetUp fails,
// the test body is not run.
class RefusedReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        INK_SKIP_ON_WEB("it starts the game");
        good_ = dir_.path() / "good.jsonl";
        ASSERT_EQ(Game("--headless --autoplay --seed 2 --frames 700 --save-dir " + Fresh() + " --record " +
                       good_.string())
                      .exitCode,
                  0);
        lines_ = Lines(good_);
        // Enough lines that the header, the middle line and the end line are three different ones,
        // as the edits below rely on.
        ASSERT_GT(lines_.size(), 20u);
    }
    // Names a new save folder on each call (save0, save1, ...) without creating it. SetUp uses
    // save0 for the recording itself, so later callers never get the folder with its progress.
    std::string Fresh() { return (dir_.path() / ("save" + std::to_string(saves_++))).string(); }

    test::TempDir dir_;
    fs::path good_;
    std::vector<std::string> lines_;
    int saves_ = 0;
};

TEST_F(RefusedReplayTest, ABadFileIsRefusedWithExit2AndSaysWhy) {
    // Works on a copy, so each case has exactly one thing wrong and `lines_` stays good for the
    // next.
    const auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
        std::vector<std::string> copy = lines_;
        edit(copy);
        return copy;
    };
    // Changes the first occurrence only. The assertion matters: if the header's wording changed,
    // the edit would otherwise do nothing and the case would test a good file.
    const auto replaceIn = [](std::string& line, const std::string& from, const std::string& to) {
        const auto at = line.find(from);
        ASSERT_NE(at, std::string::npos) << line;
        line.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // empty: no file at all
        const char* message;
    };
    // Neither the header nor the end line: with 21 lines this is index 10. Damage here shows that
    // the lines in between are checked as well.
    const std::size_t middle = lines_.size() / 2;
    const Case cases[] = {
        {"missing", {}, "there is no such file"},
        {"cut before its end line", edited([](auto& l) { l.pop_back(); }), "truncated"},
        {"cut inside a line", edited([](auto& l) { l.back().resize(l.back().size() / 2); }), "truncated"},
        {"a damaged line", edited([&](auto& l) { l[middle] = "{\"f\":12,\"e\":\"pointer\",\"x\":"; }),
         "is damaged"},
        {"an unknown kind of line", edited([&](auto& l) { l[middle] = R"({"f":1,"e":"teleport"})"; }),
         "is damaged"},
        {"another format", edited([&](auto& l) { replaceIn(l[0], "\"replay\":1", "\"replay\":2"); }),
         "replay format 2; this game reads format 1"},
        {"another version of the game",
         edited([&](auto& l) { replaceIn(l[0], "\"game\":\"1.0\"", "\"game\":\"0.9\""); }),
         "recorded by version 0.9 of the game"},
        {"not a recording at all", {"hello", "world"}, "line 1 is damaged"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_.path() / "bad.jsonl";
        // All cases share one file name, so the last case's file has to go first; otherwise a case
        // with no lines would find that file instead of none.
        fs::remove(file);
        if (!c.lines.empty()) Write(file, c.lines);
        // A cut inside a line also leaves the file without its last newline.
        if (std::string(c.name) == "cut inside a line") {
            // Writes over what Write just made, with newlines between lines but not after the
            // last: three lines get two newlines.
            std::ofstream out(file, std::ios::binary);
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                out << c.lines[i] << (i + 1 < c.lines.size() ? "\n" : "");
        }
        const GameRun run = Game(Replay(file, Fresh()));
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << " printed: " << run.output;
        // A replay that ran reports itself with this prefix, as in "replay: 1100 frames"; its
        // absence shows the file was refused before any play.
        EXPECT_EQ(run.output.find("replay: "), std::string::npos) << c.name << " was played";
    }

    // What the recording settles is not for the command line to change.
    for (const char* extra : {" --seed 3", " --autoplay", " --frames 10", " --record other.jsonl"}) {
        // The recording is good and the folder new, so the extra option is the only possible cause
        // of the refusal.
        const GameRun run = Game(Replay(good_, Fresh()) + extra);
        EXPECT_EQ(run.exitCode, 2) << extra << ": " << run.output;
        EXPECT_NE(run.output.find("--replay "), std::string::npos) << extra << ": " << run.output;
    }

    // Another starting save: the folder already holds the progress of a run.
    const std::string played = Fresh();
    ASSERT_EQ(Game("--headless --autoplay --frames 300 --save-dir " + played).exitCode, 0);
    // The same good recording as before; only the starting folder differs, which must be refused
    // up front and not show up later as drift.
    const GameRun foreign = Game(Replay(good_, played));
    EXPECT_EQ(foreign.exitCode, 2) << foreign.output;
    EXPECT_NE(foreign.output.find("it starts from other save files"), std::string::npos) << foreign.output;
}

TEST_F(RefusedReplayTest, AReplayThatDriftsExits3NamingTheFirstSecondThatDiffers) {
    // The fingerprint of second 6 changed: the replay must stop there, not before.
    std::vector<std::string> lines = lines_;
    bool changed = false;
    for (auto& l : lines)
        if (l.find("\"e\":\"print\",\"s\":6,") != std::string::npos) {
            // The 6 is the length of "fp":" and leads to the value's first character. A 0 becomes
            // 1 and anything else becomes 0, so the character always changes while the line stays
            // well formed: the replay has to drift (exit 3), not be refused as damaged (exit 2).
            const auto at = l.find("\"fp\":\"") + 6;
            l[at] = l[at] == '0' ? '1' : '0';
            changed = true;
        }
    ASSERT_TRUE(changed);
    const fs::path file = dir_.path() / "drift.jsonl";
    Write(file, lines);
    GameRun run = Game(Replay(file, Fresh()));
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("differs from its recording at second 6"), std::string::npos) << run.output;

    // Input that differs: the drawn stroke's first point moved; the match goes otherwise.
    lines = lines_;
    // Reset because the flag now has a second use: it also limits the edit to the first matching
    // line.
    changed = false;
    for (auto& l : lines)
        if (!changed && l.find("\"down\":1") != std::string::npos &&
            l.find("\"f\":1,") == std::string::npos) {
            // Only the first x on the line is replaced, so "x":412.5 becomes "x":1. The comma in
            // the frame test above keeps it to frame 1, without also matching 10 or 12.
            const std::regex x(R"("x":[-0-9.e]+)");
            l = std::regex_replace(l, x, "\"x\":1", std::regex_constants::format_first_only);
            changed = true;
        }
    ASSERT_TRUE(changed);
    Write(file, lines);
    run = Game(Replay(file, Fresh()));
    EXPECT_EQ(run.exitCode, 3) << run.output;
    // No second is named here, because when the moved point first shows in a fingerprint depends
    // on the match.
    EXPECT_NE(run.output.find("differs from its recording at second"), std::string::npos) << run.output;
}

TEST(ReplayTest, ACrashLeavesAReplayThatPlaysBack) {
    INK_SKIP_ON_WEB("it starts the game");
    test::TempDir dir;
    for (const char* kind : {"signal", "exception"}) {
        const fs::path save = dir.path() / kind;
        // Some progress first, so the crash's run starts from a save of its own.
        ASSERT_EQ(Game("--headless --autoplay --frames 200 --save-dir " + save.string()).exitCode, 0);
        // There is no --frames, since the crash is what ends this run.
        const GameRun crash = Game("--headless --autoplay --seed 9 --save-dir " + save.string() +
                                   " --crash-test 800:" + std::string(kind));
        // `killed` covers both ways a death by signal can arrive: the shell itself ended by it, or
        // the shell returning 128 plus the signal, such as 139 for signal 11.
        EXPECT_TRUE(crash.killed) << kind << ": " << crash.output;
        const fs::path replay = save / "crash-replay.jsonl";
        EXPECT_NE(crash.output.find("the replay of the crash is in " + replay.string()), std::string::npos)
            << crash.output;
        std::ifstream note(save / "crash-note.txt");
        std::stringstream text;
        text << note.rdbuf();
        EXPECT_NE(text.str().find(std::string(kind) == "signal" ? "SIGSEGV" : "the crash test asked for it"),
                  std::string::npos)
            << text.str();
        // Asked to crash at 800, the run must give 799 in the note, in the recording's end line
        // and in the replay's frame count; the three have to agree.
        EXPECT_NE(text.str().find("on frame 799"), std::string::npos) << text.str();
        const auto lines = Lines(replay);
        ASSERT_GT(lines.size(), 10u);
        EXPECT_NE(lines.back().find("\"frames\":799,\"crash\":1"), std::string::npos) << lines.back();

        // It plays from the save as it was when the run started, which the crash left beside it.
        const fs::path copy = dir.path() / (std::string(kind) + "-copy");
        // Playing from a copy leaves crash-save as the crash left it. Without the recursive
        // option, fs::copy creates the target and takes the folder's own files but not its
        // subfolders.
        fs::copy(save / "crash-save", copy);
        const GameRun back = Game(Replay(replay, copy));
        // The replay is started without --crash-test, so it should reach the end of the recording
        // and exit normally.
        EXPECT_EQ(back.exitCode, 0) << kind << ": " << back.output;
        EXPECT_NE(back.output.find("replay: 799 frames"), std::string::npos) << back.output;
    }
}

}  // namespace
