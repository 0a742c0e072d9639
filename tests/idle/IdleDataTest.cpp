/*
 * Checks the curves, limits, art lookups and file validation behind the three upgrade cards. The
 * plain tests build an IdleDataSO in memory from known figures, so the expected values can be
 * worked out by hand, while the fixture's tests go through DataAssets, first with the real asset
 * and then with broken JSON. A level means two things here: GetIdleLevelInfo takes the level being
 * priced, but IsMaxLevel takes the stored one, which is one lower than the level it buys.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/resources/Resources.h"
#include "src/game/DataAssets.h"
#include "src/idle/IdleDataSO.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

// Holds the figures of one curve, which the tests read as level n costing startPrice + (n - 1) *
// priceStep, with the modificator growing in the same way.
IdleTypeConfig Config(IdleCardTypes type, int position, int startPrice, int priceStep, float startMod,
                      float modStep, int maxLevel) {
    IdleTypeConfig c;
    c.Name = ToString(type);
    c.type = type;
    c.positionIndex = position;
    c.startPrice = startPrice;
    c.priceChangeValue = priceStep;
    c.startModificator = startMod;
    c.modificatorChangeValue = modStep;
    c.maxLevel = maxLevel;
    return c;
}

// Money has to stay last, because the missing-config test drops the final entry to lose that card.
IdleDataSO Data() {
    IdleDataSO d;
    d.idleSettings = {Config(IdleCardTypes::Force, 0, 100, 50, 300.0f, 15.0f, 5),
                      Config(IdleCardTypes::Speed, 1, 80, 20, 3.0f, 0.25f, 3),
                      Config(IdleCardTypes::Money, 2, 150, 100, 10.0f, 5.0f, 30)};
    return d;
}

// Force level 4 is 100 + 3 * 50 = 250 and 300 + 3 * 15 = 345. Level 0 steps one back from the
// start, 100 - 50 = 50 and 300 - 15 = 285, so it must be neither clamped to level 1 nor read as
// zero.
TEST(IdleDataTest, LevelInfoAlongTheCurveAndAtItsEnds) {
    const IdleDataSO d = Data();
    struct Case {
        IdleCardTypes type;
        int level;
        int price;
        float modificator;
    };
    const Case cases[] = {
        {IdleCardTypes::Force, 1, 100, 300.0f},  // the first level bought
        {IdleCardTypes::Force, 4, 250, 345.0f},  // stored level 3 buys level 4
        {IdleCardTypes::Force, 5, 300, 360.0f},  // the last level
        // A card never bought hands the fighter the level below the first.
        {IdleCardTypes::Force, 0, 50, 285.0f},
        {IdleCardTypes::Speed, 0, 60, 2.75f},
        {IdleCardTypes::Speed, 3, 120, 3.5f},
        {IdleCardTypes::Money, 2, 250, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " level " + std::to_string(c.level));
        const IdleLevel info = d.GetIdleLevelInfo(c.type, c.level);
        EXPECT_EQ(info.price, c.price);
        EXPECT_FLOAT_EQ(info.modificator, c.modificator);
        EXPECT_EQ(d.GetCardPrice(c.type, c.level), c.price);
    }
}

TEST(IdleDataTest, MaxLevelIsTestedWithTheStoredLevel) {
    const IdleDataSO d = Data();
    // maxLevel 5: stored levels 0..3 can still buy, stored level 4 is full.
    for (int stored = 0; stored <= 3; ++stored)
        EXPECT_FALSE(d.IsMaxLevel(IdleCardTypes::Force, stored)) << stored;
    EXPECT_TRUE(d.IsMaxLevel(IdleCardTypes::Force, 4));
    // Speed has maxLevel 3, so it is full at stored level 3 - 1 = 2.
    EXPECT_TRUE(d.IsMaxLevel(IdleCardTypes::Speed, 2));
}

TEST(IdleDataTest, AHugeStoredLevelSaturatesInsteadOfWrapping) {
    const IdleDataSO d = Data();
    // Unclamped, the price would be 100 + 1,999,999,999 * 50, about 100 billion, while an int ends
    // at 2,147,483,647. Signed overflow is undefined in C++, so the limit has to apply before the
    // value is narrowed.
    EXPECT_EQ(d.GetIdleLevelInfo(IdleCardTypes::Force, 2'000'000'000).price, std::numeric_limits<int>::max());
}

TEST(IdleDataTest, AMissingConfigIsLoggedAndReadsZero) {
    test::LogCatcher log;
    IdleDataSO d = Data();
    d.idleSettings.pop_back();
    EXPECT_EQ(d.GetIdleConfig(IdleCardTypes::Money), nullptr);
    const IdleLevel info = d.GetIdleLevelInfo(IdleCardTypes::Money, 1);
    EXPECT_EQ(info.price, 0);
    EXPECT_EQ(info.modificator, 0.0f);
    EXPECT_FALSE(d.IsMaxLevel(IdleCardTypes::Money, 0));
    // Three lookups of the missing card, through GetIdleConfig, GetIdleLevelInfo and IsMaxLevel,
    // leave a single line in the log.
    EXPECT_EQ(log.Count("no config for the Money card"), 1);
}

TEST(IdleDataTest, ArtIsLookedUpByType) {
    IdleDataSO d = Data();
    d.speedCardBackground = "bg";
    d.disabledSpeedCardBackground = "off";
    d.moneyCardIcon = "coin";
    EXPECT_EQ(d.GetBackgroundForCard(IdleCardTypes::Speed), "bg");
    EXPECT_EQ(d.GetDisabledBackgroundForCard(IdleCardTypes::Speed), "off");
    EXPECT_EQ(d.GetIconForCard(IdleCardTypes::Money), "coin");
    EXPECT_EQ(d.GetIconForCard(static_cast<IdleCardTypes>(7)), "");
}

// The content root is shared by the whole process, so it is remembered on construction and put
// back on destruction. A test can then point it at a temporary folder without affecting later
// tests.
class IdleDataAssetTest : public ::testing::Test {
protected:
    IdleDataAssetTest() : previousRoot_(eng::Resources::ContentRoot()) {}
    ~IdleDataAssetTest() override { eng::Resources::SetContentRoot(previousRoot_); }
    std::filesystem::path previousRoot_;
    test::LogCatcher log_;
};

TEST_F(IdleDataAssetTest, TheAuthoredAssetLoadsWithOneConfigPerCard) {
    auto d = DataAssets::LoadRequired<IdleDataSO>(IdleDataSO::kAssetPath);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(log_.lines().empty());
    for (IdleCardTypes type : {IdleCardTypes::Force, IdleCardTypes::Speed, IdleCardTypes::Money}) {
        const IdleTypeConfig* c = d->GetIdleConfig(type);
        ASSERT_NE(c, nullptr);
        // A card is full at stored level maxLevel - 1, so with maxLevel 1 it would be full before
        // the first purchase.
        EXPECT_GE(c->maxLevel, 2);
        // Buying must always cost something and always help.
        EXPECT_GT(c->startPrice, 0);
        EXPECT_GE(c->priceChangeValue, 0);
        EXPECT_GT(c->modificatorChangeValue, 0.0f);
    }
    // A fighter with no upgrades still walks and hits.
    EXPECT_GT(d->GetIdleLevelInfo(IdleCardTypes::Speed, 0).modificator, 0.0f);
    // Level 0 lies one step under the start, so this needs startModificator to be greater than
    // modificatorChangeValue.
    EXPECT_GT(d->GetIdleLevelInfo(IdleCardTypes::Force, 0).modificator, 0.0f);
}

TEST_F(IdleDataAssetTest, BrokenConfigsAreNamed) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "data");
    eng::Resources::SetContentRoot(dir.path());
    const std::string force =
        R"({"positionIndex": 0, "type": "Force", "startPrice": 100, "priceChangeValue": 50,
                                  "startModificator": 1, "modificatorChangeValue": 0.1, "maxLevel": 5})";
    const std::string speed =
        R"({"positionIndex": 1, "type": "Speed", "startPrice": 100, "priceChangeValue": 50,
                                  "startModificator": 1, "modificatorChangeValue": 0.1, "maxLevel": 5})";
    const std::string money =
        R"({"positionIndex": 2, "type": "Money", "startPrice": 100, "priceChangeValue": 50,
                                  "startModificator": 1, "modificatorChangeValue": 0.1, "maxLevel": 5})";
    // Works on a copy, so the valid entries stay intact for the other cases. If the text is
    // absent, find returns npos and replace throws std::out_of_range, so a stale pattern cannot
    // pass as a broken config.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.find(from), from.size(), to);
    };
    struct Case {
        std::string settings;
        const char* message;
    };
    // Indexes in the messages count from 0 in list order, so a bad Speed entry is idleSettings[1].
    // The Cash case also leaves no Money card, yet only one message is expected.
    const Case cases[] = {
        {"[" + force + "," + speed + "]", "idleSettings: needs exactly one config of type Money, found 0"},
        {"[" + force + "," + speed + "," + money + "," + force + "]",
         "idleSettings: needs exactly one config of type Force, found 2"},
        {"[" + force + "," + speed + "," + replace(money, "\"Money\"", "\"Cash\"") + "]",
         "idleSettings[2].type: expected one of Force, Speed, Money, found \"Cash\""},
        {"[" + force + "," + replace(speed, "\"maxLevel\": 5", "\"maxLevel\": 0") + "," + money + "]",
         "idleSettings[1].maxLevel: must be within 1..10000"},
        {"[" + force + "," + replace(speed, "\"startPrice\": 100, ", "") + "," + money + "]",
         "idleSettings[1].startPrice: is missing"},
        {"[" + force + "," + replace(speed, "\"positionIndex\": 1", "\"positionIndex\": 0") + "," + money +
             "]",
         "idleSettings[1].positionIndex: is used by two cards"},
        {"[" + force + "," + speed + "," + replace(money, "\"positionIndex\": 2", "\"positionIndex\": 3") +
             "]",
         "idleSettings[2].positionIndex: must be within 0..2"},
        {"[]", "idleSettings: needs at least 1 entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each round rewrites the same path, so cached content has to go, and the log is emptied
        // for the one-line check below.
        eng::Resources::ClearCaches();
        log_.Clear();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(dir.path() / "data" / "IdleData.json") << R"({"idleSettings": )" + c.settings + "}";
        EXPECT_EQ(DataAssets::LoadRequired<IdleDataSO>(IdleDataSO::kAssetPath), nullptr);
        ASSERT_EQ(log_.lines().size(), 1u);
        EXPECT_NE(log_.lines()[0].find("IdleData.json"), std::string::npos) << log_.lines()[0];
        EXPECT_NE(log_.lines()[0].find(c.message), std::string::npos) << log_.lines()[0];
    }
}

}  // namespace
}  // namespace ink
