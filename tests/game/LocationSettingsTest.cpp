/*
 * Checks which location and level a running index selects, and how the settings load from JSON and
 * report faults. The index tests build settings in memory with names that encode the position, so
 * a wrong pick is readable from the name. The player's place is then read through the statistics,
 * which hold the location and level indices. The loading tests first read the authored content,
 * then point the content root at a temporary folder and match the log lines for broken files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/Resources.h"
#include "game/GameTestFixture.h"
#include "src/game/DataAssets.h"
#include "src/game/LocationSettings.h"
#include "src/game/StatisticsManager.h"

namespace ink {
namespace {

LocationInfo Location(const std::string& name, int levels) {
    LocationInfo l;
    l.LocationName = name;
    for (int i = 0; i < levels; ++i)
        l.LocationLevels.push_back({name + "/" + std::to_string(i), BotType::Easy});
    return l;
}

// Tutorials get three levels each, but normal location i gets 2 + i, so N0 has two and N1 three.
// The different lengths reveal a wrap that uses the wrong location's level count.
LocationSettings Settings(int tutorials, int normals) {
    LocationSettings s;
    for (int i = 0; i < tutorials; ++i)
        s._tutorialLocationInfos.push_back(Location("T" + std::to_string(i), 3));
    for (int i = 0; i < normals; ++i) s._locationInfos.push_back(Location("N" + std::to_string(i), 2 + i));
    return s;
}

// The tutorials use up the first indices and are not repeated. Index 5 is 3 past the two
// tutorials, and 3 mod 3 = 0 gives N0 again.
TEST(LocationSettingsTest, TutorialsOnceThenTheNormalLocationsInACycle) {
    const LocationSettings s = Settings(2, 3);
    const char* expected[] = {"T0", "T1", "N0", "N1", "N2", "N0", "N1", "N2", "N0"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(s.LocationByIndex(i).LocationName, expected[i]) << i;
        EXPECT_EQ(s.IsTutorialIndex(i), i < 2) << i;
    }
}

TEST(LocationSettingsTest, WithoutTutorialsEveryIndexIsNormal) {
    const LocationSettings s = Settings(0, 2);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(s.IsTutorialIndex(i));
    // With no tutorials to subtract, 3 mod 2 = 1 selects N1.
    EXPECT_EQ(s.LocationByIndex(3).LocationName, "N1");
}

TEST(LocationSettingsTest, LevelsWrapByRemainder) {
    const LocationInfo l = Location("L", 3);
    // A negative index is accepted and its sign dropped: -4 leaves a remainder of 1 and gives L/1,
    // where a modulo that wraps upwards would give L/2.
    const struct {
        int index;
        const char* level;
    } cases[] = {{0, "L/0"}, {2, "L/2"}, {3, "L/0"}, {7, "L/1"}, {-4, "L/1"}};
    for (const auto& c : cases)
        EXPECT_EQ(LocationSettings::LevelByIndex(l, c.index).LevelTemplate, c.level) << c.index;
}

class LocationSettingsPlaceTest : public gametest::GameTest {};

TEST_F(LocationSettingsPlaceTest, ThePlayersPlaceComesFromTheStatistics) {
    const LocationSettings s = Settings(1, 2);
    StatisticsManager& stats = StatisticsManager::Instance();
    // Nothing is set yet, so this is a new player's place: index 0, the only tutorial.
    EXPECT_TRUE(s.IsTutorialSequence());
    EXPECT_EQ(s.CurrentLocation().LocationName, "T0");
    EXPECT_EQ(s.NextLocation().LocationName, "N0");
    // Index 2 is 1 past the tutorial and gives N1. The next index, 3, is 2 past it, and 2 mod 2 =
    // 0 leads back to N0.
    stats.SetCurrentLocationIndex(2);
    stats.SetCurrentLocationLevelIndex(4);
    EXPECT_FALSE(s.IsTutorialSequence());
    EXPECT_EQ(s.CurrentLocation().LocationName, "N1");
    EXPECT_EQ(s.NextLocation().LocationName, "N0");
    EXPECT_EQ(s.CurrentLevelInfo().LevelTemplate, "N1/1");  // 4 mod 3 levels
}

class LocationAssetTest : public ::testing::Test {
protected:
    LocationAssetTest() : previousRoot_(eng::Resources::ContentRoot()) {}
    // The content root is static and would carry over into later tests. Restoring it in the
    // destructor also covers a test that stops at a failed assertion.
    ~LocationAssetTest() override { eng::Resources::SetContentRoot(previousRoot_); }
    std::filesystem::path previousRoot_;
    test::LogCatcher log_;
    test::TemplateScope templates_;
};

TEST_F(LocationAssetTest, TheAuthoredLocationsLoad) {
    auto s = DataAssets::LoadRequired<LocationSettings>(LocationSettings::kAssetPath);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(s->_tutorialLocationInfos.size(), 2u);
    EXPECT_GE(s->_locationInfos.size(), 3u);
    for (const LocationInfo& l : s->_locationInfos) {
        EXPECT_GE(l.LocationLevels.size(), 3u) << l.LocationName;
        EXPECT_LE(l.LocationLevels.size(), 5u) << l.LocationName;
    }
}

TEST_F(LocationAssetTest, FaultsNameTheLocationAndTheField) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    eng::Resources::SetContentRoot(dir.path());
    // A valid level entry, used to fill the sound parts of the broken files so that each has just
    // one fault to report.
    const std::string level = R"({"LevelTemplate": "Levels/A", "BotType": "Easy"})";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {R"({"_locationInfos": [{"LocationName": "A", "LocationLevels": []}]})",
         "_locationInfos[0].LocationLevels: needs at least 1 entry, found 0"},
        {R"({"_locationInfos": [{"LocationName": "A", "LocationLevels": [)" + level +
             R"(, {"LevelTemplate": "Levels/B"}]}]})",
         "_locationInfos[0].LocationLevels[1].BotType: is missing"},
        {R"({"_tutorialLocationInfos": [{"LocationName": "T", "LocationLevels": [{"LevelTemplate": "Levels/B",
             "BotType": "Easiest"}]}], "_locationInfos": [{"LocationName": "A", "LocationLevels": [)" +
             level + "]}]}",
         "_tutorialLocationInfos[0].LocationLevels[0].BotType: expected one of Easy, Medium, Hard, Tutorial, "
         "found "
         "\"Easiest\""},
        {R"({"_locationInfos": []})", "_locationInfos: needs at least 1 entry"},
        {R"({"_locationInfos": [{"LocationName": "A", "LocationLevels": [{"LevelTemplate": "L", "BotType": "Easy",
             "EnemyColor": "#12345"}]}]})",
         "_locationInfos[0].LocationLevels[0].EnemyColor: expected a colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // All cases write to the same path, so a cached result from the case before could
        // otherwise answer for the new text.
        eng::Resources::ClearCaches();
        log_.Clear();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the load.
        std::ofstream(dir.path() / "data" / "LocationSettings.json") << c.text;
        EXPECT_EQ(DataAssets::LoadRequired<LocationSettings>(LocationSettings::kAssetPath), nullptr);
        // Exactly one line per broken file, and it must name the file as well as the path to the
        // field.
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].find("LocationSettings.json"), std::string::npos) << log_.lines()[0];
        EXPECT_NE(log_.lines()[0].find(c.message), std::string::npos) << log_.lines()[0];
    }
}

TEST_F(LocationAssetTest, UnregisteredLevelTemplatesAreNamed) {
    LocationSettings s = Settings(1, 1);
    // The five levels are T0/0 to T0/2 and N0/0 to N0/1; registering one leaves four to report.
    // Its factory returns null, so being registered is enough for the check.
    eng::Resources::RegisterTemplate("T0/0", [](eng::Scene&, eng::Transform*) { return nullptr; });
    EXPECT_FALSE(s.CheckLevelTemplates());
    EXPECT_EQ(log_.lines().size(), 4u);  // T0/1, T0/2, N0/0, N0/1
    EXPECT_EQ(log_.Count("_tutorialLocationInfos[0].LocationLevels[1].LevelTemplate: no template \"T0/1\""),
              1);
    EXPECT_EQ(log_.Count("_locationInfos[0].LocationLevels[0].LevelTemplate"), 1);
}

}  // namespace
}  // namespace ink
