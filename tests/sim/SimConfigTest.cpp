// The simulator's command line, its seeds and its table, in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/sim/SimConfig.h"
#include "src/sim/SimTable.h"

namespace ink::sim {
namespace {

// Cuts the line at each single space, with no quoting. A line of "--matches 5" gives two words, an
// empty line gives none, and two spaces in a row would put an empty word between them.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t space = line.find(' ', start);
        // For the last word space is npos, so the length asked for is far more than what is left,
        // and substr stops at the end of the line.
        words.push_back(line.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

// Runs the real parser against a small made-up game. The callback answers with an empty string for
// a level that can be played and with the reason for one that cannot. The limits 29 and 19 are the
// top force and speed levels, which the range messages below quote as 0..29 and 0..19.
ParsedSim Parse(const std::string& line) {
    return ParseSimArgs(
        Words(line),
        [](const std::string& level) -> std::string {
            if (level == "BonusVault") return "a bonus level has no bot to fight";
            return level == "CannonYard" || level == "PendulumBridge"
                       ? ""
                       : "there is no level template of that name";
        },
        UpgradeLimits{29, 19});
}

TEST(SimConfigTest, BadInputIsRefusedWithExitTwoAndSaysWhatIsWrong) {
    struct Case {
        const char* args;
        const char* message;
    };
    // A value that starts with a minus sign is still taken as the option's value: "-0.1-0.5" and
    // "-1" are refused for their range, while "high" and "0.5-" are refused for their form. The
    // last row is valid option by option, but 30 force levels times 20 speed levels times 20000
    // matches is already 12 million matches.
    const Case cases[] = {
        {"--levels Nowhere", "unknown level \"Nowhere\""},
        {"--levels BonusVault", "a bonus level has no bot"},
        {"--levels CannonYard,", "empty name"},
        {"--bots Brutal", "unknown bot type \"Brutal\""},
        {"--matches 0", "--matches must be a whole number from 1"},
        {"--matches -4", "--matches must be a whole number from 1"},
        {"--matches 1.5", "--matches must be a whole number from 1"},
        {"--jobs 0", "--jobs must be"},
        {"--jobs -2", "--jobs must be"},
        {"--accuracy 0.9-0.6", "must run upwards within 0..1"},
        {"--accuracy 0.5-1.2", "must run upwards within 0..1"},
        {"--accuracy -0.1-0.5", "must run upwards within 0..1"},
        {"--accuracy high", "--accuracy wants bands"},
        {"--accuracy 0.5-", "--accuracy wants bands"},
        {"--force 3-1", "--force range \"3-1\" must run upwards"},
        {"--speed -1", "--speed range \"-1\" must run upwards"},
        {"--speed 1-x", "--speed wants levels"},
        {"--force 0-30", "--force range \"0-30\" must run upwards within 0..29 (the card's levels)"},
        {"--speed 19-20", "--speed range \"19-20\" must run upwards within 0..19"},
        {"--seed -1", "--seed must be a whole number"},
        {"--max-seconds 0", "--max-seconds must be above 0"},
        {"--format html", "--format is md or csv"},
        {"--matches", "--matches needs a value"},
        {"--rounds 3", "unknown option \"--rounds\""},
        {"--force 0-29 --speed 0-19 --matches 20000", "is more than"},
    };
    for (const Case& c : cases) {
        const ParsedSim parsed = Parse(c.args);
        EXPECT_EQ(parsed.exitCode, 2) << c.args;
        // Only a fragment has to appear, so the wording around it may change. The arguments are
        // printed because one loop runs all the rows.
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << c.args << " said: " << parsed.message;
    }
}

TEST(SimConfigTest, RangesAndListsBecomeTheCombinationsInTableOrder) {
    const ParsedSim parsed = Parse(
        "--levels CannonYard,PendulumBridge --bots Easy,Hard --accuracy 0.6-0.9 --force 0-2 --speed 1,3 "
        "--matches 5 --seed 9 --jobs 3 --format csv");
    // An exit code of -1 means the arguments were accepted and the run may go on, where a refusal
    // gives 2.
    ASSERT_EQ(parsed.exitCode, -1) << parsed.message;
    const SimConfig& c = parsed.config;
    EXPECT_EQ(c.force, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(c.speed, (std::vector<int>{1, 3}));
    EXPECT_FLOAT_EQ(c.accuracy.at(0).lo, 0.6f);
    EXPECT_FLOAT_EQ(c.accuracy.at(0).hi, 0.9f);
    EXPECT_EQ(c.matches, 5);
    EXPECT_EQ(c.seed, 9u);
    EXPECT_EQ(c.jobs, 3);
    EXPECT_TRUE(c.csv);
    const auto all = Combinations(c);
    // Two levels, two bots, one accuracy band, three forces and two speeds make 24. The assertion
    // is fatal because the lines below index up to 12.
    ASSERT_EQ(all.size(), 2u * 2u * 1u * 3u * 2u);
    // Speed varies fastest, the level slowest.
    EXPECT_EQ(all[0].level, "CannonYard");
    EXPECT_EQ(all[0].speed, 1);
    EXPECT_EQ(all[1].speed, 3);
    // Each axis steps by the product of the faster ones: the force changes every 2 entries, the
    // bot every 2 x 3 = 6 and the level every 6 x 2 = 12, as there is one accuracy band.
    EXPECT_EQ(all[2].force, 1);
    EXPECT_EQ(all[6].bot, BotType::Hard);
    EXPECT_EQ(all[12].level, "PendulumBridge");
    // A single value is a range of one; no --jobs means a worker per core.
    const ParsedSim single = Parse("--force 4");
    EXPECT_EQ(single.config.force, (std::vector<int>{4}));
    EXPECT_GE(single.config.jobs, 1);
}

// The same pair must give the same seed, or a run could not be repeated. The unequal pairs show
// that both inputs count; they do not prove that seeds never collide.
TEST(SimConfigTest, MatchSeedsDependOnTheRunSeedAndTheIndexOnly) {
    EXPECT_EQ(MatchSeed(1, 5), MatchSeed(1, 5));
    EXPECT_NE(MatchSeed(1, 5), MatchSeed(1, 6));
    EXPECT_NE(MatchSeed(1, 5), MatchSeed(2, 5));
    // Even two zero inputs must not give a zero seed.
    EXPECT_NE(MatchSeed(0, 0), 0u);
}

// These are 95 % intervals, with z = 1.96. For 0 wins of 10 the upper bound is z²/(n + z²) =
// 3.84/13.84 = 0.2775, so no wins at all still leaves room for a real chance of winning.
TEST(SimConfigTest, WilsonIntervalsMatchTheTextbook) {
    struct Case {
        long wins, n;
        double lo, hi;
    };
    const Case cases[] = {
        {0, 10, 0.0, 0.2775},      {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0},
        {81, 263, 0.2553, 0.3662}, {0, 0, 0.0, 1.0},  // nothing played: nothing known
    };
    for (const Case& c : cases) {
        const Interval ci = Wilson(c.wins, c.n);
        // The expected values are rounded to four decimals, so the tolerance of 5e-4 absorbs the
        // rounding.
        EXPECT_NEAR(ci.lo, c.lo, 5e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(ci.hi, c.hi, 5e-4) << c.wins << "/" << c.n;
    }
}

TEST(SimConfigTest, TheTableCountsEachCombinationsResultsAndEnds) {
    const std::vector<MatchSetup> combos = {{"CannonYard", BotType::Easy, {0.5f, 0.9f}, 0, 0},
                                            {"CannonYard", BotType::Hard, {0.5f, 0.9f}, 2, 1}};
    // A result does not say which combination it belongs to; its place does. With 3 matches each,
    // combination i owns results 3i to 3i + 2, so the first three are Easy's and the last three
    // are Hard's.
    const std::vector<MatchResult> results = {
        {MatchOutcome::Win, MatchEnd::DeathZone, 10.0f}, {MatchOutcome::Loss, MatchEnd::Hazard, 20.0f},
        {MatchOutcome::Time, MatchEnd::Time, 60.0f},     {MatchOutcome::Win, MatchEnd::DeathZone, 4.0f},
        {MatchOutcome::Win, MatchEnd::Hazard, 6.0f},     {MatchOutcome::Error, MatchEnd::None, 0.0f},
    };
    const auto rows = Tabulate(combos, 3, results);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].wins, 1);
    EXPECT_EQ(rows[0].losses, 1);
    EXPECT_EQ(rows[0].timeouts, 1);
    // The sum shows that each match was booked under some way of ending; the Markdown row below
    // checks the three counts one by one.
    EXPECT_EQ(rows[0].deathZone + rows[0].hazard + rows[0].byTime, 3);
    EXPECT_EQ(rows[1].wins, 2);
    EXPECT_EQ(rows[1].errors, 1);

    // One win of 3 is 33.3 %, and the mean length is (10 + 20 + 60) / 3 = 30.0 s.
    const std::string md = FormatTable(rows, false);
    EXPECT_NE(
        md.find(
            "| CannonYard | Easy | 0.50-0.90 | 0 | 0 | 3 | 1 | 33.3 % | 6.1–79.2 % | 30.0 s | 1 | 1 | 1 |"),
        std::string::npos)
        << md;
    // The match that failed is left out of the rates, and counted apart in the CSV.
    const std::string csv = FormatTable(rows, true);
    // Two matches count, not three: the rate is 2/2 and the mean length (4 + 6) / 2 = 5.00 s. Had
    // the failed match's 0 s been counted, the mean would have dropped to 3.33 s. The final 1 is
    // the error.
    EXPECT_NE(csv.find("CannonYard,Hard,0.50-0.90,2,1,2,2,1.0000,0.3424,1.0000,5.00,1,1,0,1"),
              std::string::npos)
        << csv;
}

}  // namespace
}  // namespace ink::sim
