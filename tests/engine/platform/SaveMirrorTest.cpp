/*
 * Checks that save files kept in a folder survive through a key-value store that outlives the
 * folder. Saving and flushing writes files, Sync copies the changed ones into the store as Base64
 * under a key prefix, and Restore on a new mirror writes them back for loading. A reload between
 * the two wipes the folder, so values loaded afterwards show what the store held. Restore has to
 * run before the first load that depends on it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/SaveMirror.h"
#include "engine/save/SaveFiles.h"
#include "support/TestEngine.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The browser's localStorage as a map; `full` makes every write fail as a full store does.
class MapStore final : public KeyValueStore {
public:
    // A search with rfind limited to position 0 matches only keys that begin with the prefix.
    std::vector<std::string> Keys(std::string_view prefix) override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : values)
            if (key.rfind(prefix, 0) == 0) keys.push_back(key);
        return keys;
    }
    std::optional<std::string> Get(std::string_view key) override {
        const auto it = values.find(std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    // Returns an empty string on success and an error name otherwise. A refused write leaves the
    // old value in place and is not counted.
    std::string Set(std::string_view key, std::string_view value) override {
        if (full) return "QuotaExceededError";
        ++writes;
        values[std::string(key)] = std::string(value);
        return {};
    }
    void Remove(std::string_view key) override { values.erase(std::string(key)); }

    std::map<std::string, std::string> values;
    bool full = false;
    // Counts successful writes, even of an unchanged value, so a needless copy by Sync is noticed.
    int writes = 0;
};

class SaveMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SaveFiles keeps static state, so it is reset before and after each test.
        SaveFiles::ResetForTests();
        SaveFiles::SetFolder(folder());
    }
    void TearDown() override { SaveFiles::ResetForTests(); }
    // One level below the temporary directory, so a file written outside the folder by "../" can
    // still be looked for.
    fs::path folder() const { return dir_.path() / "saves"; }
    // A reload of the page: the folder in memory is gone, the store stays.
    void Reload() {
        SaveFiles::ResetForTests();
        fs::remove_all(folder());
        SaveFiles::SetFolder(folder());
    }

    test::TempDir dir_;
    test::LogCatcher log_;
    MapStore store_;
};

TEST(SaveMirrorBase64, RoundTripsEveryLengthAndRefusesWhatIsNotBase64) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        const std::string text = SaveMirror::EncodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(SaveMirror::DecodeBase64(text), bytes) << i;
        // 37 is odd, so i * 37 cut to a byte runs through all 256 values, zero included, while the
        // growing length covers every padding case.
        bytes += static_cast<char>(i * 37);
    }
    EXPECT_EQ(SaveMirror::EncodeBase64("Man"), "TWFu");
    EXPECT_EQ(SaveMirror::EncodeBase64("Ma"), "TWE=");
    // In turn: a length that is not a multiple of four, padding before data (twice), a character
    // outside the alphabet, and plain JSON, whose 12 characters pass the length check.
    for (const char* bad : {"TWF", "TW=u", "T=Fu", "TWF*", "{\"coins\": 5}"})
        EXPECT_FALSE(SaveMirror::DecodeBase64(bad).has_value()) << bad;
}

TEST_F(SaveMirrorTest, SavesSurviveAReloadAndOnlyChangedFilesAreWritten) {
    SaveMirror mirror(store_, folder());
    EXPECT_EQ(mirror.Restore(), 0);
    SaveFiles::Save("coins", 120);
    SaveFiles::Save("level", 3, "IdleData.save");
    ASSERT_TRUE(SaveFiles::Flush());
    // This file lies in the same folder but is no save, so the count below stays at two.
    std::ofstream(folder() / "analytics.jsonl") << "{}\n";
    EXPECT_TRUE(mirror.Sync());
    EXPECT_EQ(store_.writes, 2);
    EXPECT_TRUE(mirror.Sync());  // nothing changed, nothing written
    EXPECT_EQ(store_.writes, 2);

    SaveFiles::Save("coins", 150);
    ASSERT_TRUE(SaveFiles::Flush());
    EXPECT_TRUE(mirror.Sync());
    // The file and its last good copy.
    EXPECT_EQ(store_.writes, 4);
    EXPECT_TRUE(store_.values.count("inkbrawl/save/default.save.bak"));

    Reload();
    SaveMirror again(store_, folder());
    // The default save, its .bak copy and IdleData.save.
    EXPECT_EQ(again.Restore(), 3);
    EXPECT_EQ(SaveFiles::Load("coins", 0), 150);
    EXPECT_EQ(SaveFiles::Load("level", 0, "IdleData.save"), 3);
    EXPECT_TRUE(again.Sync());
    EXPECT_EQ(store_.writes, 4);  // what was just restored is not written back

    // Deletion has to reach the store too, or the next reload would bring the file back.
    SaveFiles::DeleteFile("IdleData.save");
    EXPECT_TRUE(again.Sync());
    EXPECT_FALSE(store_.values.count("inkbrawl/save/IdleData.save"));
}

TEST_F(SaveMirrorTest, ADamagedStoredSaveFallsBackToItsLastGoodCopy) {
    SaveMirror mirror(store_, folder());
    mirror.Restore();
    SaveFiles::Save("coins", 100);
    ASSERT_TRUE(SaveFiles::Flush());
    // The second flush moves 100 into the .bak copy and leaves 250 in the main file, so loading
    // 100 later proves the fallback.
    SaveFiles::Save("coins", 250);
    ASSERT_TRUE(SaveFiles::Flush());
    ASSERT_TRUE(mirror.Sync());

    // The first text decodes to JSON that is cut short, the second fails to decode, so both stages
    // of reading are covered.
    for (const std::string& damage :
         {SaveMirror::EncodeBase64("{\"coins\": 2"), std::string("not base64 at all")}) {
        store_.values["inkbrawl/save/default.save"] = damage;
        Reload();
        SaveMirror again(store_, folder());
        again.Restore();
        EXPECT_EQ(SaveFiles::Load("coins", 0), 100) << damage;
        EXPECT_TRUE(fs::exists(folder() / "default.save.corrupt"));
        // The good copy is in place again, and in the store after the next sync.
        EXPECT_TRUE(again.Sync());
        // The two defaults differ so that a failed decode on both sides cannot pass as equal.
        EXPECT_EQ(SaveMirror::DecodeBase64(store_.values["inkbrawl/save/default.save"]).value_or(""),
                  SaveMirror::DecodeBase64(store_.values["inkbrawl/save/default.save.bak"]).value_or("?"));
    }
}

TEST_F(SaveMirrorTest, AFullStoreIsReportedOnceAndRetried) {
    SaveMirror mirror(store_, folder());
    mirror.Restore();
    store_.full = true;
    for (int coins : {1, 2, 3}) {
        SaveFiles::Save("coins", coins);
        ASSERT_TRUE(SaveFiles::Flush());
        EXPECT_FALSE(mirror.Sync());
    }
    EXPECT_TRUE(mirror.failing());
    EXPECT_EQ(log_.Count("could not be kept in the browser's storage"), 1);
    EXPECT_EQ(SaveFiles::Load("coins", 0), 3);  // the game plays on from memory

    store_.full = false;
    // No new save happens before this call, so the failed write must still be pending.
    EXPECT_TRUE(mirror.Sync());
    EXPECT_FALSE(mirror.failing());
    Reload();
    SaveMirror again(store_, folder());
    again.Restore();
    EXPECT_EQ(SaveFiles::Load("coins", 0), 3);
}

TEST_F(SaveMirrorTest, StoredNamesThatLeadOutOfTheFolderAreSkipped) {
    // The content is a valid save, so only the name can be the reason for skipping an entry.
    const std::string text = SaveMirror::EncodeBase64("{\"coins\": 9}");
    for (const char* name : {"../escape.save", "a/b.save", "..", "", "x.save.tmp"})
        store_.values[std::string("inkbrawl/save/") + name] = text;
    store_.values["inkbrawl/save/default.save"] = text;
    // Outside the prefix, so it is neither restored nor logged: coins stay 9, and the five
    // messages come from the five bad names.
    store_.values["other/default.save"] = SaveMirror::EncodeBase64("{\"coins\": 1}");
    SaveMirror mirror(store_, folder());
    EXPECT_EQ(mirror.Restore(), 1);
    EXPECT_EQ(SaveFiles::Load("coins", 0), 9);
    EXPECT_FALSE(fs::exists(dir_.path() / "escape.save"));
    EXPECT_EQ(log_.Count("does not name a save file"), 5);
}

}  // namespace
}  // namespace eng
