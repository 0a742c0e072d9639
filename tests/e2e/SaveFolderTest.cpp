// The real program against save folders that are damaged or cannot be written: it never crashes, never
// claims progress it did not save, and comes back with the player's progress from the last good copy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;   // -1 when killed by a signal
    std::string output;  // stdout and stderr together
};

GameRun Play(const fs::path& saveDir, int frames) {
    const std::string command = "SDL_AUDIODRIVER=dummy " INKBRAWL_BINARY_DIR
                                "/inkbrawl --headless --autoplay --seed 1 --frames " +
                                std::to_string(frames) + " --save-dir '" + saveDir.string() + "' 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TEST(SaveFolderTest, ProgressIsSaidToBeSavedOnlyWhenItWas) {
    test::TempDir dir;
    std::ofstream(dir.path() / "a-file") << "not a folder";
    struct Case {
        const char* what;
        fs::path folder;
        bool saves;
    };
    const Case cases[] = {
        {"a folder", dir.path() / "saves", true},
        {"a plain file as the folder", dir.path() / "a-file", false},
        {"a folder under a plain file", dir.path() / "a-file" / "saves", false},
        {"/dev/null", "/dev/null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun run = Play(c.folder, 600);
        if (c.saves) {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_NE(run.output.find("the progress is saved in " + c.folder.string()), std::string::npos)
                << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 3) << run.output;
            EXPECT_EQ(run.output.find("the progress is saved"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("the progress could not be saved in " + c.folder.string()),
                      std::string::npos)
                << run.output;
        }
    }
}

// Damage found at the start: each run goes on, and the progress of the run before is back.
TEST(SaveFolderTest, ADamagedDefaultSaveComesBackFromItsLastGoodCopy) {
    test::TempDir dir;
    const fs::path file = dir.path() / "default.save";
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"a number too large for a double",
         [&] {
             // As an earlier version wrote it, without a checksum, so that the number itself is read.
             nlohmann::json j = nlohmann::json::parse(ReadText(file));
             j.erase("#checksum");
             j["sessions_count"] = 1;
             std::string text = j.dump();
             text.replace(text.find("\"sessions_count\":1") + 17, 1, "1e400");
             std::ofstream(file, std::ios::binary) << text;
         }},
        {"deep nesting",
         [&] {
             std::ofstream(file) << "{\"a\":" << std::string(60000, '[') << std::string(60000, ']') << "}";
         }},
        {"missing", [&] { fs::remove(file); }},
        {"a FIFO",
         [&] {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
         }},
    };
    ASSERT_EQ(Play(dir.path(), 2000).exitCode, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two runs, so that the last good copy holds a run's progress.
        ASSERT_EQ(Play(dir.path(), 10).exitCode, 0);
        nlohmann::json before = nlohmann::json::parse(ReadText(file.string() + ".bak"));
        c.damage();
        const GameRun run = Play(dir.path(), 10);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("restored save file " + file.string()), std::string::npos) << run.output;
        // The restored run counts one more session on top of the last good copy.
        nlohmann::json after = nlohmann::json::parse(ReadText(file));
        ASSERT_TRUE(before.contains("sessions_count"));
        EXPECT_EQ(after["sessions_count"], before["sessions_count"].get<int>() + 1);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    }
}

}  // namespace
