/*
 * Checks the bot settings from two sides: the shipped asset is loaded and its ranges compared with
 * each other, and small JSON texts are parsed to see that bad ones are refused with the path of
 * the field. Lookups and random picks are tried both on the full asset and on a nearly empty
 * object built by hand. The random draws run from a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "src/fighters/BotSettings.h"
#include "support/TestEngine.h"

namespace {

// The loop runs over the enum's own entries, so a bot type added to the enum fails here until the
// asset has a record for it.
TEST(BotSettings, TheAuthoredAssetCoversEveryBotType) {
    auto settings = ink::BotSettings::Load();
    ASSERT_TRUE(settings);
    for (const auto& e : ink::EnumTraits<ink::BotType>::entries) {
        const ink::BotInfo* info = settings->GetBotInfo(e.value);
        ASSERT_NE(info, nullptr) << e.name;
        EXPECT_EQ(info->Type, e.value);
        // Strictly less, matching the parser, which wants the maximum to be at least the minimum
        // plus one: 5 and 5 is refused, 5 and 6 passes. Equal forces are allowed.
        EXPECT_LT(info->minWeaponPointsCoint, info->maxWeaponPointsCoint) << e.name;
        EXPECT_LE(info->minWeaponPositionsRange, info->maxWeaponPositionsRange) << e.name;
        EXPECT_LE(info->botMinForce, info->botMaxForce) << e.name;
        EXPECT_GE(info->minDrawAccuracy, 0.0f) << e.name;
        EXPECT_LE(info->maxDrawAccuracy, 1.0f) << e.name;
        EXPECT_LE(info->minDrawAccuracy, info->maxDrawAccuracy) << e.name;
    }
    // Harder bots hit harder.
    EXPECT_LT(settings->GetBotInfo(ink::BotType::Easy)->botMaxForce,
              settings->GetBotInfo(ink::BotType::Hard)->botMinForce);
    EXPECT_GE(settings->botNames.size(), 10u);
    EXPECT_FALSE(settings->availableCountries.empty());
}

TEST(BotSettings, RandomPicksStayInTheirLists) {
    eng::Random::Seed(7);
    auto settings = ink::BotSettings::Load();
    ASSERT_TRUE(settings);
    const ink::BotInfo& hard = *settings->GetBotInfo(ink::BotType::Hard);
    // A single draw could land inside the range by luck; 200 draws make a pick outside the bounds
    // or the lists likely to show.
    for (int i = 0; i < 200; ++i) {
        const float a = hard.RandomAccuracy();
        EXPECT_GE(a, hard.minDrawAccuracy);
        EXPECT_LE(a, hard.maxDrawAccuracy);
        const auto& names = settings->botNames;
        EXPECT_NE(std::find(names.begin(), names.end(), settings->GetRandomName()), names.end());
        const auto& flags = settings->availableCountries;
        EXPECT_NE(std::find(flags.begin(), flags.end(), settings->GetRandomCountry()), flags.end());
    }
}

TEST(BotSettings, AMissingTypeIsNoneAndEmptyListsGiveNothing) {
    test::LogCatcher log;
    ink::BotSettings s;
    s.botInfos.push_back({});
    s.botInfos.back().Type = ink::BotType::Medium;
    EXPECT_EQ(s.GetBotInfo(ink::BotType::Hard), nullptr);
    // GetBotInfo returns a pointer into the botInfos vector, not a copy, so adding records
    // afterwards may leave it dangling.
    EXPECT_EQ(s.GetBotInfo(ink::BotType::Medium), &s.botInfos[0]);
    EXPECT_EQ(s.GetRandomName(), "");
    EXPECT_EQ(s.GetRandomCountry(), "");
    // An empty name list gives an empty string and one log line, not an exception or an index into
    // nothing.
    EXPECT_EQ(log.Count("no bot names"), 1);
}

// The expected text is a path with the zero-based index, so the second record is botInfos[1].
// Several rows include the reason as well, which ties the wording of the messages to this table.
TEST(BotSettings, MalformedRecordsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"botInfos": [{"Type": "Easy"}, {"Type": "Eazy"}]})", "botInfos[1].Type"},
        {R"({"botInfos": [{"Type": "Hard", "botMaxForce": "lots"}]})", "botInfos[0].botMaxForce"},
        {R"({"botInfos": [{"Type": "Easy", "minWeaponPointsCoint": 2.5}]})",
         "botInfos[0].minWeaponPointsCoint"},
        {R"({"botNames": ["Ann", 3]})", "botNames[1]"},
        // An enum is written by its name only, and a record says which type it is for.
        {R"({"botInfos": [{"Type": 2}]})", "botInfos[0].Type: expected one of Easy, Medium, Hard, Tutorial"},
        {R"({"botInfos": [{"botMinForce": 1}]})", "botInfos[0].Type: is missing"},
        {R"({"botInfos": [{"Type": "Easy"}, {"Type": "Easy"}]})", "botInfos[1].Type: bot type Easy already"},
        // Unknown fields and values out of their range.
        {R"({"botInfo": []})", "botInfo: is not a known field"},
        {R"({"botInfos": [{"Type": "Easy", "botMinForse": 1}]})",
         "botInfos[0].botMinForse: is not a known field"},
        {R"({"botInfos": [{"Type": "Easy", "maxDrawAccuracy": 1.5}]})",
         "botInfos[0].maxDrawAccuracy: must be within 0..1"},
        {R"({"botInfos": [{"Type": "Easy", "botMinForce": -1e9}]})",
         "botInfos[0].botMinForce: must be at least 0"},
        {R"({"botInfos": [{"Type": "Easy", "botMinForce": 500, "botMaxForce": 400}]})",
         "botInfos[0].botMaxForce: must be at least botMinForce"},
        {R"({"botInfos": [{"Type": "Easy", "minWeaponPointsCoint": 5, "maxWeaponPointsCoint": 5}]})",
         "botInfos[0].maxWeaponPointsCoint: must be at least minWeaponPointsCoint + 1"},
        {R"({"botInfos": [{"Type": "Easy", "minWeaponPointsCoint": 1}]})",
         "botInfos[0].minWeaponPointsCoint: must be within 2..1000"},
    };
    for (const auto& c : cases) {
        try {
            (void)nlohmann::json::parse(c.json).get<ink::BotSettings>();
            ADD_FAILURE() << c.json;
        } catch (const std::exception& e) {
            // Looks for a part of the message, so the parser may put more text around the path
            // without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
