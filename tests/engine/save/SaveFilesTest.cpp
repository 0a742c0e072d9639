// Save files, in sections:
//   values          every type across a restart, absent keys, one write per frame, the default file
//                   written last, wrong types
//   damage          damaged files moved aside or restored from the last good copy, old files
//                   without a checksum
//   the disk        unwritable and missing folders, failed writes, leftovers of the temporary file
//   names and text  deleting files, refused names, text that is not UTF-8
//   folders         switching folders, the default folder
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "engine/time/DateTime.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace eng {
namespace {

enum class Difficulty { Easy, Medium, Hard, Tutorial };

struct Progress {
    int current = 0;
    int target = 0;
    bool completed = false;
    Difficulty difficulty = Difficulty::Easy;
    std::string name;
    DateTime since;
    bool operator==(const Progress&) const = default;
};

void to_json(nlohmann::json& j, const Progress& p) {
    j = {{"current", p.current},       {"target", p.target}, {"completed", p.completed},
         {"difficulty", p.difficulty}, {"name", p.name},     {"since", p.since}};
}

void from_json(const nlohmann::json& j, Progress& p) {
    j.at("current").get_to(p.current);
    j.at("target").get_to(p.target);
    j.at("completed").get_to(p.completed);
    j.at("difficulty").get_to(p.difficulty);
    j.at("name").get_to(p.name);
    j.at("since").get_to(p.since);
}

Progress ProgressAt(int current) {
    Progress p;
    p.current = current;
    return p;
}

// Any UTF-8 name works: "\xD0\xA1" is a Cyrillic capital Es, as in the currency file of released saves.
const std::string kCyrillicFile = "\xD0\xA1urrenciesData.save";

struct LogLine {
    LogLevel level;
    std::string text;
};

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveFiles::ResetForTests();
        std::string pattern = (fs::temp_directory_path() / "inkbrawl-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "saves";  // not there yet: the first write creates it
        SaveFiles::SetFolder(folder_);
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
            logs_.push_back({level, std::string(text)});
        });
    }

    void TearDown() override {
        Log::SetSink(previousSink_);
        SaveFiles::ResetForTests();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // What a new run of the game sees: nothing cached, the same folder.
    void Restart() {
        SaveFiles::ResetForTests();
        SaveFiles::SetFolder(folder_);
    }

    int Count(LogLevel level) const {
        return static_cast<int>(std::count_if(logs_.begin(), logs_.end(),
                                              [level](const LogLine& l) { return l.level == level; }));
    }
    bool Logged(LogLevel level, std::string_view fragment) const {
        return std::any_of(logs_.begin(), logs_.end(), [&](const LogLine& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        });
    }

    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // The stored object, without the checksum member.
    static nlohmann::json ReadSaved(const fs::path& path) {
        nlohmann::json j = nlohmann::json::parse(ReadText(path));
        j.erase("#checksum");
        return j;
    }
    static void WriteText(const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        if (!fs::exists(folder_)) return names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    fs::path folder_;
    std::vector<LogLine> logs_;
    Log::Sink previousSink_;
};

TEST_F(SaveFilesTest, EveryValueTypeSurvivesARestart) {
    const DateTime drawn(2024, 2, 29, 23, 59, 59);
    const Progress record{3, 10, false, Difficulty::Hard, "win \xD0\xB1\xD0\xBE\xD0\xB9", drawn};
    const std::map<std::string, Progress> byName = {{"skin_a", {1, 2, true, Difficulty::Easy, "a", drawn}},
                                                    {"skin_b", {0, 0, false, Difficulty::Medium, "", {}}}};
    const std::map<Difficulty, Progress> byEnum = {
        {Difficulty::Medium, record}, {Difficulty::Tutorial, {7, 8, true, Difficulty::Tutorial, "t", {}}}};
    const std::vector<int> levels = {0, 3, 4};

    auto saveAll = [&] {
        SaveFiles::Save("int", -42);
        SaveFiles::Save("int64", std::int64_t{1} << 40);
        SaveFiles::Save("float", 0.1f);
        SaveFiles::Save("double", 1.0 / 3.0);
        SaveFiles::Save("bool", true);
        SaveFiles::Save("string", std::string("Player \xF0\x9F\x98\x80"));
        SaveFiles::Save("date", drawn);
        SaveFiles::Save("enum", Difficulty::Tutorial);
        SaveFiles::Save("record", record);
        SaveFiles::Save("levels", levels, "IdleData.save");
        SaveFiles::Save("skins", byName, "IdleData.save");
        SaveFiles::Save("missions", byEnum, kCyrillicFile);
        SaveFiles::Save("CURRENCY_MAIN", 150, kCyrillicFile);
    };
    auto checkAll = [&] {
        EXPECT_EQ(SaveFiles::Load("int", 0), -42);
        EXPECT_EQ(SaveFiles::Load<std::int64_t>("int64", 0), std::int64_t{1} << 40);
        EXPECT_EQ(SaveFiles::Load("float", 0.0f), 0.1f);
        EXPECT_EQ(SaveFiles::Load("double", 0.0), 1.0 / 3.0);
        EXPECT_TRUE(SaveFiles::Load("bool", false));
        EXPECT_EQ(SaveFiles::Load("string", "default"), "Player \xF0\x9F\x98\x80");
        EXPECT_EQ(SaveFiles::Load("date", DateTime::MinValue()), drawn);
        EXPECT_EQ(SaveFiles::Load("enum", Difficulty::Easy), Difficulty::Tutorial);
        EXPECT_EQ(SaveFiles::Load("record", Progress{}), record);
        EXPECT_EQ(SaveFiles::Load("levels", std::vector<int>{}, "IdleData.save"), levels);
        EXPECT_EQ(SaveFiles::Load("skins", std::map<std::string, Progress>{}, "IdleData.save"), byName);
        EXPECT_EQ((SaveFiles::Load("missions", std::map<Difficulty, Progress>{}, kCyrillicFile)), byEnum);
        EXPECT_EQ(SaveFiles::Load("CURRENCY_MAIN", 0, kCyrillicFile), 150);
    };

    saveAll();
    checkAll();  // from memory, before anything is written
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_TRUE(SaveFiles::HasUnsavedChanges());
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_FALSE(SaveFiles::HasUnsavedChanges());

    Restart();
    checkAll();
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"IdleData.save", "default.save", kCyrillicFile}));
    EXPECT_EQ(ReadText(SaveFiles::PathOf()).find("\"date\":\"2024-02-29T23:59:59\"") != std::string::npos,
              true);
    EXPECT_TRUE(logs_.empty());

    // Saving equal values again is not a change: nothing to write.
    saveAll();
    EXPECT_FALSE(SaveFiles::HasUnsavedChanges());
}

TEST_F(SaveFilesTest, AbsentKeysReadTheirDefaultsAndWriteNothing) {
    EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 0);
    EXPECT_EQ(SaveFiles::Load("is_music_enabled", true), true);
    EXPECT_EQ(SaveFiles::Load("player_name", "Player"), "Player");
    EXPECT_EQ(SaveFiles::Load("last_bot_settings_reset_date", DateTime::MinValue()), DateTime::MinValue());
    EXPECT_EQ(SaveFiles::Load("last_bot_type", Difficulty::Easy), Difficulty::Easy);
    EXPECT_EQ(SaveFiles::Load("LAST_RECEIVE_DATE_TIME", DateTime(2026, 1, 1), "DailyRewardPlayerData.save"),
              DateTime(2026, 1, 1));
    EXPECT_FALSE(SaveFiles::TryLoad<Progress>("last_active_daily_missions").has_value());
    EXPECT_FALSE(SaveFiles::HasKey("sessions_count"));
    SaveFiles::DeleteKey("sessions_count");
    EXPECT_TRUE(SaveFiles::Flush());
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_TRUE(logs_.empty());
}

TEST_F(SaveFilesTest, ManySavesInOneFrameAreOneWriteAtFlush) {
    for (int i = 0; i < 100; ++i) SaveFiles::Save("current_result_progress", i);
    EXPECT_EQ(SaveFiles::Load("current_result_progress", -1), 99);  // read back in the same frame
    EXPECT_FALSE(fs::exists(SaveFiles::PathOf()));
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_EQ(ReadSaved(SaveFiles::PathOf()), (nlohmann::json{{"current_result_progress", 99}}));
    // A write leaves only the file behind: no temporary, and no backup before there was a previous copy.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"default.save"});
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The rename over the target is where a write lands, so the order of the folder's moved-in events is
// the order the files reached the disk. Names on both sides of "default.save" in sort order.
TEST_F(SaveFilesTest, TheDefaultFileLandsAfterEveryNamedFile) {
    SaveFiles::Save("warm", 1);  // the folder must exist before it can be watched
    ASSERT_TRUE(SaveFiles::Flush());
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, folder_.c_str(), IN_MOVED_TO), 0);

    SaveFiles::Save("visit", "done");
    SaveFiles::Save("skin", "king", "SkinsPlayerData.save");
    SaveFiles::Save("a", 1, "aardvark.save");
    SaveFiles::Save("z", 2, "zebra.save");
    ASSERT_TRUE(SaveFiles::Flush());

    std::vector<std::string> landed;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len > 0) landed.emplace_back(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watcher);
    ASSERT_EQ(landed.size(), 4u);
    EXPECT_EQ(landed.back(), "default.save");
}
#endif

TEST_F(SaveFilesTest, WrongTypeReadsTheDefaultAndLogsOnce) {
    struct Case {
        const char* what;
        nlohmann::json stored;
        std::function<bool()> readsDefault;
    };
    const Case cases[] = {
        {"bool as int", true, [] { return SaveFiles::Load("k", 7) == 7; }},
        {"fraction as int", 2.5, [] { return SaveFiles::Load("k", 7) == 7; }},
        {"text as int", "12", [] { return SaveFiles::Load("k", 7) == 7; }},
        {"too big for int", std::int64_t{1} << 40, [] { return SaveFiles::Load("k", 7) == 7; }},
        {"too big for float", 1e300, [] { return SaveFiles::Load("k", 2.0f) == 2.0f; }},
        {"negative as unsigned", -1, [] { return SaveFiles::Load("k", 7u) == 7u; }},
        {"int as bool", 1, [] { return SaveFiles::Load("k", false) == false; }},
        {"int as text", 5, [] { return SaveFiles::Load("k", "d") == "d"; }},
        {"text as float", "1.5", [] { return SaveFiles::Load("k", 2.0f) == 2.0f; }},
        {"bad date", "yesterday",
         [] { return SaveFiles::Load("k", DateTime(2020, 1, 1)) == DateTime(2020, 1, 1); }},
        {"text as enum", "Hard",
         [] { return SaveFiles::Load("k", Difficulty::Medium) == Difficulty::Medium; }},
        {"int as record", 3, [] { return SaveFiles::Load("k", ProgressAt(1)) == ProgressAt(1); }},
        {"record missing a field",
         {{"current", 1}},
         [] { return SaveFiles::Load("k", ProgressAt(2)) == ProgressAt(2); }},
        {"a list with a number too large for an int", nlohmann::json::array({1, 3.3e104}),
         [] { return SaveFiles::Load("k", std::vector<int>{9}) == std::vector<int>{9}; }},
        {"a record with a number too large for its int field",
         {{"current", 1}, {"target", 2e300}, {"completed", false}, {"difficulty", 0}, {"name", ""},
          {"since", "2026-01-01T00:00:00"}},
         [] { return SaveFiles::Load("k", ProgressAt(2)) == ProgressAt(2); }},
        {"object as list",
         {{"a", 1}},
         [] { return SaveFiles::Load("k", std::vector<int>{9}) == std::vector<int>{9}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs_.clear();
        SaveFiles::SaveJson("k", c.stored);
        EXPECT_TRUE(c.readsDefault());
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(Count(LogLevel::Error), 1);
        EXPECT_TRUE(Logged(LogLevel::Error, "\"k\""));
        EXPECT_TRUE(SaveFiles::HasKey("k"));  // the stored value is kept, not thrown away
    }
    // Numbers of any kind read as floats, and a fresh write of the right type reads normally.
    SaveFiles::Save("k", 3);
    EXPECT_EQ(SaveFiles::Load("k", 0.0f), 3.0f);
    EXPECT_EQ(SaveFiles::Load("k", 0), 3);
}

TEST_F(SaveFilesTest, DamagedFileIsMovedAsideLoggedOnceAndReadAsAbsent) {
    SaveFiles::Save("player_wins_count", 12);
    SaveFiles::Save("player_name", std::string(200, 'x'));
    ASSERT_TRUE(SaveFiles::Flush());
    const std::string good = ReadText(SaveFiles::PathOf());

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", "\x89PNG\r\n\x1a\n\0\xff\xfe garbage"s},
        {"empty", ""},
        {"top level array", "[1, 2, 3]"},
        {"top level number", "42"},
        {"invalid utf-8", "{\"player_name\": \"\xff\xfe\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage the only copy (no backup) and start the game again.
        fs::remove(SaveFiles::PathOf().string() + ".bak");
        WriteText(SaveFiles::PathOf(), c.bytes);
        Restart();
        logs_.clear();

        EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 0);
        EXPECT_FALSE(SaveFiles::HasKey("player_name"));
        EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 0);
        EXPECT_EQ(Count(LogLevel::Error), 1);
        EXPECT_TRUE(Logged(LogLevel::Error, SaveFiles::PathOf().string()));
        EXPECT_EQ(ReadText(SaveFiles::PathOf().string() + ".corrupt"), c.bytes);
        EXPECT_FALSE(fs::exists(SaveFiles::PathOf()));

        // The game goes on and its next save makes a good file again.
        SaveFiles::Save("player_wins_count", 12);
        ASSERT_TRUE(SaveFiles::Flush());
        Restart();
        EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 12);
    }
}

TEST_F(SaveFilesTest, DamagedFileIsRestoredFromTheLastGoodCopy) {
    SaveFiles::Save("CURRENCY_MAIN", 100, kCyrillicFile);
    ASSERT_TRUE(SaveFiles::Flush());
    SaveFiles::Save("CURRENCY_MAIN", 250, kCyrillicFile);
    ASSERT_TRUE(SaveFiles::Flush());
    const fs::path file = SaveFiles::PathOf(kCyrillicFile);
    const fs::path backup = file.string() + ".bak";
    EXPECT_EQ(ReadSaved(backup), (nlohmann::json{{"CURRENCY_MAIN", 100}}));

    WriteText(file, "{\"CURRENCY_MAIN\": 2");  // cut short by a failing disk
    Restart();
    EXPECT_EQ(SaveFiles::Load("CURRENCY_MAIN", 0, kCyrillicFile), 100);
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "restored"));
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
    // The good copy is back in place at once, so it is found even if the game stops right now.
    EXPECT_FALSE(SaveFiles::HasUnsavedChanges());
    Restart();
    logs_.clear();
    EXPECT_EQ(SaveFiles::Load("CURRENCY_MAIN", 0, kCyrillicFile), 100);
    EXPECT_TRUE(logs_.empty());

    // With the backup damaged too, the file reads as absent.
    WriteText(file, "garbage");
    WriteText(backup, "more garbage");
    Restart();
    EXPECT_EQ(SaveFiles::Load("CURRENCY_MAIN", 0, kCyrillicFile), 0);
    EXPECT_EQ(Count(LogLevel::Error), 1);
}

// Whatever is wrong with the file on disk, the start goes on: the file is set aside as damaged and
// the last good copy comes back, with a log line that names the file.
TEST_F(SaveFilesTest, AnyFaultInTheFileRestoresTheLastGoodCopy) {
    const fs::path file = SaveFiles::PathOf();
    const auto deep = [](int levels) {
        return "{\"a\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        bool setAside;  // a .corrupt is left to look at
    };
    const Case cases[] = {
        {"a number too large for a double",
         [](const fs::path& f) { WriteText(f, "{\"coins\":1e400,\"wins\":1}"); }, true},
        {"nesting far too deep", [&](const fs::path& f) { WriteText(f, deep(100000)); }, true},
        {"nesting just over the cap", [&](const fs::path& f) { WriteText(f, deep(64)); }, true},
        {"a byte flipped inside a key name",
         [](const fs::path& f) {
             std::string text = ReadText(f);
             text[text.find("coins") + 4] = 'z';
             WriteText(f, text);
         },
         true},
        {"a flipped digit",
         [](const fs::path& f) {
             std::string text = ReadText(f);
             text[text.find("250") + 1] = '9';
             WriteText(f, text);
         },
         true},
        {"a checksum in the middle",
         [](const fs::path& f) { WriteText(f, "{\"#checksum\":\"00000000\",\"coins\":250}"); }, true},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, true},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, true},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, true},
        {"larger than any save", [](const fs::path& f) { WriteText(f, std::string(17 << 20, ' ') + "{}"); },
         true},
        {"missing", [](const fs::path&) {}, false},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink("gone.save", f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        fs::remove_all(folder_);
        SaveFiles::Save("coins", 100);
        ASSERT_TRUE(SaveFiles::Flush());
        SaveFiles::Save("coins", 250);
        ASSERT_TRUE(SaveFiles::Flush());  // the .bak now holds 100
        // The flips edit the file as written; the others put something else in its place.
        if (std::string_view(c.what).find("flipped") == std::string_view::npos) fs::remove(file);
        c.damage(file);
        Restart();
        logs_.clear();

        EXPECT_EQ(SaveFiles::Load("coins", 0), 100);
        EXPECT_TRUE(Logged(LogLevel::Error, file.string()));
        EXPECT_TRUE(Logged(LogLevel::Warning, "restored"));
        EXPECT_EQ(fs::exists(fs::symlink_status(file.string() + ".corrupt")), c.setAside);
        // The good copy is a regular file in place again, and it survives the next restart.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        Restart();
        EXPECT_EQ(SaveFiles::Load("coins", 0), 100);
    }
}

TEST_F(SaveFilesTest, TheLastGoodCopyIsKeptAcrossARestart) {
    const fs::path file = SaveFiles::PathOf();
    SaveFiles::Save("coins", 100);
    ASSERT_TRUE(SaveFiles::Flush());
    Restart();
    SaveFiles::Save("coins", 250);  // the first write of this run keeps the copy read from disk
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_EQ(ReadSaved(file.string() + ".bak"), (nlohmann::json{{"coins", 100}}));

    // A write torn by a dying device after the restart loses only that write.
    const std::string written = ReadText(file);
    WriteText(file, written.substr(0, written.size() - 3));
    Restart();
    EXPECT_EQ(SaveFiles::Load("coins", 0), 100);
}

TEST_F(SaveFilesTest, FilesWithoutAChecksumFromEarlierVersionsStillLoad) {
    const fs::path file = SaveFiles::PathOf();
    const std::string nested = std::string(62, '[') + std::string(62, ']');  // 63 levels with the top
    WriteText(file, "{\"coins\": 40, \"name\": \"Player\", \"nested\": " + nested + "}\n");
    Restart();
    EXPECT_EQ(SaveFiles::Load("coins", 0), 40);
    EXPECT_EQ(SaveFiles::Load("name", ""), "Player");
    EXPECT_TRUE(SaveFiles::HasKey("nested"));

    // The next write adds the checksum, and the file reads back without a word.
    SaveFiles::Save("coins", 41);
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_NE(ReadText(file).find("\"#checksum\":\""), std::string::npos);
    Restart();
    EXPECT_EQ(SaveFiles::Load("coins", 0), 41);
    EXPECT_TRUE(SaveFiles::HasKey("nested"));

    // So does a file emptied of every key.
    for (const char* key : {"coins", "name", "nested"}) SaveFiles::DeleteKey(key);
    ASSERT_TRUE(SaveFiles::Flush());
    Restart();
    EXPECT_FALSE(SaveFiles::HasKey("coins"));
    SaveFiles::Save("#checksum", 1);  // reserved: refused, so the file cannot be spoilt through it
    EXPECT_FALSE(SaveFiles::HasKey("#checksum"));
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(Count(LogLevel::Warning), 0);
}

TEST_F(SaveFilesTest, UnwritableFolderIsLoggedOnceAndRetried) {
    // Running as root ignores permissions, so block the folder with a plain file where a parent should be.
    const fs::path blocker = root_ / "blocker";
    WriteText(blocker, "not a folder");
    folder_ = blocker / "saves";
    SaveFiles::SetFolder(folder_);

    SaveFiles::Save("sessions_count", 5);
    SaveFiles::Save("LAST_RECEIVE_INCOME_TIME", DateTime(2026, 3, 1, 8), "IdleData.save");
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(SaveFiles::Flush());
    EXPECT_EQ(Count(LogLevel::Error), 2);  // once per file, not once per frame
    EXPECT_TRUE(Logged(LogLevel::Error, (folder_ / "default.save").string()));
    EXPECT_TRUE(SaveFiles::HasUnsavedChanges());
    EXPECT_EQ(SaveFiles::Load("sessions_count", 0), 5);  // still there in memory

    fs::remove(blocker);
    EXPECT_TRUE(SaveFiles::Flush());
    EXPECT_TRUE(Logged(LogLevel::Info, "again"));
    EXPECT_FALSE(SaveFiles::HasUnsavedChanges());
    Restart();
    EXPECT_EQ(SaveFiles::Load("sessions_count", 0), 5);
    EXPECT_EQ(SaveFiles::Load("LAST_RECEIVE_INCOME_TIME", DateTime(), "IdleData.save"),
              DateTime(2026, 3, 1, 8));
}

TEST_F(SaveFilesTest, MissingFolderIsCreatedByTheFirstWrite) {
    folder_ = root_ / "a" / "b" / "c";
    SaveFiles::SetFolder(folder_);
    SaveFiles::Save("is_haptic_enabled", false);
    EXPECT_FALSE(fs::exists(root_ / "a"));
    ASSERT_TRUE(SaveFiles::Flush());
    Restart();
    EXPECT_FALSE(SaveFiles::Load("is_haptic_enabled", true));
}

TEST_F(SaveFilesTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    const fs::path file = SaveFiles::PathOf();
    const fs::path temporary = file.string() + ".tmp";

    // The temporary cannot be created: the old file stays as it was.
    SaveFiles::Save("player_wins_count", 1);
    ASSERT_TRUE(SaveFiles::Flush());
    SaveFiles::Save("player_wins_count", 2);
    fs::create_directories(temporary / "in-the-way");
    EXPECT_FALSE(SaveFiles::Flush());
    EXPECT_EQ(ReadSaved(file), (nlohmann::json{{"player_wins_count", 1}}));
    fs::remove_all(temporary);
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_EQ(ReadSaved(file), (nlohmann::json{{"player_wins_count", 2}}));

    // The rename fails after the temporary was written: the temporary is cleaned up.
    const fs::path other = SaveFiles::PathOf("SkinsPlayerData.save");
    SaveFiles::Save("skin_a", ProgressAt(1), "SkinsPlayerData.save");
    fs::create_directories(other / "in-the-way");
    EXPECT_FALSE(SaveFiles::Flush());
    EXPECT_FALSE(fs::exists(other.string() + ".tmp"));
    fs::remove_all(other);
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{"SkinsPlayerData.save", "default.save", "default.save.bak"}));
}

// A stopped run, or anyone else, may leave something in the temporary's place; the write goes on
// and nothing outside the save files is touched.
TEST_F(SaveFilesTest, WhateverIsLeftInPlaceOfTheTemporaryIsReplaced) {
    const fs::path file = SaveFiles::PathOf();
    const fs::path temporary = file.string() + ".tmp";
    const fs::path elsewhere = root_ / "elsewhere.txt";
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a half-written temporary", [&] { WriteText(temporary, "{\"coi"); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(temporary.c_str(), 0644), 0); }},
        {"a link to another file", [&] { fs::create_symlink(elsewhere, temporary); }},
        {"a dangling link", [&] { fs::create_symlink(root_ / "gone", temporary); }},
    };
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(elsewhere, "not a save");
        fs::create_directories(folder_);
        c.leave();
        SaveFiles::Save("coins", ++coins);
        EXPECT_TRUE(SaveFiles::Flush());  // and it returns: a FIFO would block here
        EXPECT_EQ(ReadText(elsewhere), "not a save");
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        Restart();
        EXPECT_EQ(SaveFiles::Load("coins", 0), coins);
    }
}

TEST_F(SaveFilesTest, DeleteFileRemovesItsCopiesOnDiskAndInMemory) {
    SaveFiles::Save("FORCE_LEVEL", 3, "IdleData.save");
    SaveFiles::Save("SPEED_LEVEL", 1, "IdleData.save");
    ASSERT_TRUE(SaveFiles::Flush());
    SaveFiles::Save("FORCE_LEVEL", 4, "IdleData.save");
    ASSERT_TRUE(SaveFiles::Flush());  // now with a backup too
    SaveFiles::Save("player_wins_count", 9);
    ASSERT_TRUE(SaveFiles::Flush());

    SaveFiles::DeleteFile("IdleData.save");
    EXPECT_FALSE(SaveFiles::HasKey("FORCE_LEVEL", "IdleData.save"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"default.save"});
    EXPECT_FALSE(SaveFiles::HasUnsavedChanges());
    Restart();
    EXPECT_EQ(SaveFiles::Load("FORCE_LEVEL", 0, "IdleData.save"), 0);
    EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 9);

    // Unsaved values of a deleted file are gone as well.
    SaveFiles::Save("FORCE_LEVEL", 5, "IdleData.save");
    SaveFiles::DeleteFile("IdleData.save");
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_FALSE(fs::exists(SaveFiles::PathOf("IdleData.save")));

    // DeleteKey removes one key and keeps the rest.
    SaveFiles::Save("current_location_index", 2);
    SaveFiles::DeleteKey("player_wins_count");
    ASSERT_TRUE(SaveFiles::Flush());
    Restart();
    EXPECT_FALSE(SaveFiles::HasKey("player_wins_count"));
    EXPECT_EQ(SaveFiles::Load("current_location_index", 0), 2);
}

TEST_F(SaveFilesTest, NamesThatAreNotPlainFileNamesAreRefused) {
    for (const char* bad : {"", ".", "..", "../escape.save", "sub/file.save", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        logs_.clear();
        SaveFiles::Save("k", 1, bad);
        EXPECT_EQ(SaveFiles::Load("k", 0, bad), 0);
        SaveFiles::DeleteFile(bad);
        EXPECT_EQ(Count(LogLevel::Error), 1);
    }
    EXPECT_TRUE(SaveFiles::Flush());
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_FALSE(fs::exists(root_ / "escape.save"));
}

TEST_F(SaveFilesTest, TextThatIsNotUtf8IsSavedWithoutCrashing) {
    SaveFiles::Save("player_name", std::string("Bad \xff name"));
    SaveFiles::Save("player_wins_count", 3);
    EXPECT_TRUE(SaveFiles::Flush());
    EXPECT_EQ(Count(LogLevel::Warning), 1);
    Restart();
    EXPECT_EQ(SaveFiles::Load("player_name", ""), "Bad \xEF\xBF\xBD name");
    EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 3);
}

TEST_F(SaveFilesTest, SwitchingFoldersWritesPendingChangesFirst) {
    SaveFiles::Save("player_wins_count", 4);
    const fs::path other = root_ / "other";
    SaveFiles::SetFolder(other);
    EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 0);
    SaveFiles::SetFolder(folder_);
    EXPECT_EQ(SaveFiles::Load("player_wins_count", 0), 4);
}

TEST_F(SaveFilesTest, DefaultFolderFollowsXdgDataHome) {
    SaveFiles::ResetForTests();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/player", 1);
    EXPECT_EQ(SaveFiles::Folder(), fs::path("/data/player/inkbrawl"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SaveFiles::Folder(), fs::path("/home/player/.local/share/inkbrawl"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveFiles::Folder(), fs::path("/home/player/.local/share/inkbrawl"));
    EXPECT_EQ(SaveFiles::PathOf("IdleData.save"),
              fs::path("/home/player/.local/share/inkbrawl/IdleData.save"));

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace eng
