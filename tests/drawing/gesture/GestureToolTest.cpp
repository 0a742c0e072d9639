// Runs the built inkbrawl-gesture tool the way an author would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include "support/WebSkip.h"

namespace {

const std::string kTool = INKBRAWL_BINARY_DIR "/inkbrawl-gesture";
const std::string kHook = std::string(INKBRAWL_SOURCE_DIR) + "/content/gestures/Hook.json";

// exitCode stays -1 when the pipe cannot be opened or the tool does not exit normally, for example
// when a signal ends it.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool through the shell and returns what it printed. args is pasted in unquoted, so a
// space separates arguments and a path holding one would be split. Error output is dropped unless
// asked for, which leaves only standard output for the JSON parser.
ToolRun RunTool(const std::string& args, bool captureErrors = false) {
    const std::string command = kTool + " " + args + (captureErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    // Reads until the tool closes its end, so the output is complete before pclose waits for the
    // exit.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so the code has to be unpacked from it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class GestureTool : public ::testing::Test {
protected:
    void SetUp() override {
        INK_SKIP_ON_WEB("it starts the desktop gesture tool");
        ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool << " is not built";
        // The process id keeps test processes that run at the same time apart. Within one process
        // TearDown removes the folder after each test, so a file name such as stroke.json can be
        // used again.
        dir_ = std::filesystem::temp_directory_path() / ("gesture-tool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tool opens the path.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    // Makes a named pipe that nobody writes to. Opening it for plain reading would block, so the
    // tool has to refuse it by its file type or the test would hang.
    std::string Fifo(const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(GestureTool, RetraceOfATemplatePrintsAPerfectScore) {
    const std::string stroke =
        Write("stroke.json", R"({"lines": [{"points": [[60, 100], [60, 35], [57, 20], [50, 9],
        [40, 3], [28, 3], [18, 9], [12, 20]]}]})");
    const ToolRun run = RunTool("score " + kHook + " " + stroke);
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j.at("score").get<double>(), 1.0);
    EXPECT_EQ(j.at("positionDistance").get<double>(), 0.0);
    EXPECT_EQ(j.at("curvatureDistance").get<double>(), 0.0);
    EXPECT_EQ(j.at("angleDistance").get<double>(), 0.0);
    EXPECT_EQ(j.at("pattern"), "Hook");
    EXPECT_EQ(j.size(), 5u);
}

TEST_F(GestureTool, NoScaleComparesRawCoordinates) {
    // The same hook at three times the size, drawn backwards.
    const std::string stroke =
        Write("big.json", R"({"lines": [{"points": [[36, 60], [54, 27], [84, 9], [120, 9],
        [150, 27], [171, 60], [180, 105], [180, 300]]}]})");
    const auto scaled = nlohmann::json::parse(RunTool("score " + kHook + " " + stroke).out);
    const auto raw = nlohmann::json::parse(RunTool("score --no-scale " + kHook + " " + stroke).out);
    // The hook only counts in its drawn direction, so even the scaled run is far from perfect.
    EXPECT_LT(scaled.at("score").get<double>(), 0.9);
    // At raw size even the first points, (60, 100) of the hook and (36, 60) of the stroke, are
    // about 47 apart.
    EXPECT_GT(raw.at("positionDistance").get<double>(), scaled.at("positionDistance").get<double>() * 10);
}

TEST_F(GestureTool, StrokeWithOtherLineCountHasNoPattern) {
    const std::string stroke =
        Write("two.json", R"({"lines": [{"points": [[0, 0], [1, 1]]}, {"points": [[0, 1], [1, 0]]}]})");
    const ToolRun run = RunTool("score " + kHook + " " + stroke);
    // A stroke that no template fits is a valid answer, so the tool still exits with 0; 2 is for
    // bad input.
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j.at("score").get<double>(), 0.0);
    EXPECT_TRUE(j.at("pattern").is_null());
}

TEST_F(GestureTool, BadInputExitsWithTwoAndSaysWhy) {
    const std::string good = Write("good.json", R"({"lines": [{"points": [[0, 0], [1, 1]]}]})");
    struct Case {
        std::string args;
        std::string message;
    };
    // The files are written while this table is built; missing.json is left out on purpose. 1e39
    // fits a double but not a float, whose largest value is about 3.4e38. 1e400 fits neither and
    // already fails in the parser, and NaN is not JSON. In wide.json each coordinate fits a float,
    // but the span of 4e38 between them does not.
    const Case cases[] = {
        {"", "usage"},
        {"draw " + kHook + " " + good, "unknown command"},
        {"score " + kHook, "needs TEMPLATE.json and STROKE.json"},
        {"score --fast " + kHook + " " + good, "unknown option"},
        {"score " + kHook + " " + (dir_ / "missing.json").string(), "cannot read"},
        {"score " + kHook + " " + Write("broken.json", "{\"lines\": [{\"points\": [[0, 0]"),
         "not valid JSON"},
        {"score " + kHook + " " + Write("empty.json", R"({"lines": []})"), "has no lines"},
        {"score " + kHook + " " + Write("tap.json", R"({"lines": [{"points": []}]})"), "has no points"},
        {"score " + kHook + " " + Write("huge.json", R"({"lines": [{"points": [[1e39, 0]]}]})"),
         "not a finite number"},
        {"score " + kHook + " " + Write("overflow.json", R"({"lines": [{"points": [[1e400, 0]]}]})"),
         "not valid JSON"},
        {"score " + kHook + " " + Write("nan.json", R"({"lines": [{"points": [[NaN, 0]]}]})"),
         "not valid JSON"},
        {"score " + Write("noid.json", R"({"lines": [{"points": [[0, 0]]}]})") + " " + good, "\"id\""},
        // Not a file at all: a folder or a FIFO where a file should be.
        {"score " + dir_.string() + " " + good, "is a folder"},
        {"score " + kHook + " " + dir_.string(), "is a folder"},
        {"score " + kHook + " " + Fifo("pipe.json"), "not a regular file"},
        // Squared distances of these overflow a float.
        {"score --no-scale " + kHook + " " +
             Write("far.json", R"({"lines": [{"points": [[2e19, 0], [0, 2e19]]}]})"),
         "outside -1000000..1000000"},
        {"score " + kHook + " " + Write("wide.json", R"({"lines": [{"points": [[-2e38, 0], [2e38, 1]]}]})"),
         "outside -1000000..1000000"},
    };
    for (const Case& c : cases) {
        // Error output is merged in, so the message is found on whichever stream it was printed.
        const ToolRun run = RunTool(c.args, true);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << " printed: " << run.out;
    }
}

// At the edges of the allowed coordinates every number printed is still a JSON number.
TEST_F(GestureTool, CoordinatesAtTheLimitGiveFiniteScores) {
    const std::string stroke = Write(
        "edge.json", R"({"lines": [{"points": [[-1e6, -1e6], [1e6, 1e6], [1e6, -1e6], [-1e6, 1e6]]}]})");
    // The square of 1e-30 underflows a float to zero, so a length taken from squares would be zero
    // here.
    const std::string tiny =
        Write("tiny.json", R"({"lines": [{"points": [[0, 0], [1e-30, 1e-30], [2e-30, 0]]}]})");
    for (const std::string& args :
         {"score " + kHook + " " + stroke, "score --no-scale " + kHook + " " + stroke,
          "score " + kHook + " " + tiny}) {
        const ToolRun run = RunTool(args);
        ASSERT_EQ(run.exitCode, 0) << args;
        const auto j = nlohmann::json::parse(run.out);  // throws on inf or nan
        for (const char* key : {"score", "positionDistance", "curvatureDistance", "angleDistance"}) {
            // A null would parse without complaint, so the type is checked before the value is
            // read.
            ASSERT_TRUE(j.at(key).is_number()) << args << " " << key << ": " << run.out;
            EXPECT_TRUE(std::isfinite(j.at(key).get<double>())) << args << " " << key;
        }
    }
}

TEST_F(GestureTool, AResultThatCannotBeWrittenIsNotASuccess) {
    const std::string stroke = Write("stroke.json", R"({"lines": [{"points": [[0, 0], [1, 1]]}]})");
    // Writes to /dev/full fail for lack of space, so the tool only notices if it checks its
    // output. The result is a wait status again, and code 1 sets this failure apart from the 2 for
    // bad input.
    const int status =
        std::system((kTool + " score " + kHook + " " + stroke + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(GestureTool, HelpPrintsUsage) {
    // RunTool drops error output here, so the usage text has to come on standard output.
    const ToolRun run = RunTool("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: inkbrawl-gesture score TEMPLATE.json STROKE.json [--no-scale]"),
              std::string::npos);
}

}  // namespace
