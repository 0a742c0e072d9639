// The video claim's value and caption, and the authored settings loading as the panels expect.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "src/game/JsonReader.h"
#include "src/ui/results/ChooseRewardSettings.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

// Caption and format flag default to empty and off for the cases that look only at the value.
ChooseRewardSettings Settings(SpecialRewardType type, float value, std::string text = "",
                              bool isFormat = false) {
    ChooseRewardSettings s;
    s.specialRewardType = type;
    s.specialValue = value;
    s.specialText = std::move(text);
    s.isFormat = isFormat;
    return s;
}

// 25 times 1.5 is 37.5 and becomes 37, while -37.5 becomes -37, where rounding down would give
// -38.
TEST(ChooseRewardSettings, TheSpecialValueFollowsItsRuleAndTruncatesTowardZero) {
    struct Case {
        SpecialRewardType type;
        float value;
        // The reward's own amount, which both OnlySpecial rules ignore: 999 coins under a value of
        // 20.7 still give 20.
        int amount;
        int expected;
    };
    const Case cases[] = {
        {SpecialRewardType::Multiplier, 3.0f, 25, 75},
        {SpecialRewardType::Multiplier, 1.5f, 25, 37},
        {SpecialRewardType::Multiplier, 1.5f, -25, -37},  // toward zero, not down
        {SpecialRewardType::AdditionalValue, 10.0f, 25, 35},
        {SpecialRewardType::AdditionalValue, 0.9f, 0, 0},
        {SpecialRewardType::OnlySpecial, 50.0f, 25, 50},
        {SpecialRewardType::OnlySpecialWithConfirm, 20.7f, 999, 20},
        {SpecialRewardType::Multiplier, 1e12f, 25, std::numeric_limits<int>::max()},  // no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + " " + std::to_string(c.value));
        EXPECT_EQ(Settings(c.type, c.value).GetSpecialRewardValue(c.amount), c.expected);
    }
}

TEST(ChooseRewardSettings, TheCaptionIsFormattedWithTheWholeValueOnlyWhenAskedTo) {
    EXPECT_EQ(Settings(SpecialRewardType::Multiplier, 3.0f, "x{0}", true).GetSpecialText(), "x3");
    // The caption drops the fraction as the reward value does, so 2.5 reads "x2" and is not
    // rounded up.
    EXPECT_EQ(Settings(SpecialRewardType::Multiplier, 2.5f, "x{0}", true).GetSpecialText(), "x2");
    EXPECT_EQ(Settings(SpecialRewardType::OnlySpecial, 3.0f, "x{0}", false).GetSpecialText(), "x{0}");
}

TEST(ChooseRewardSettings, TheAuthoredAssetsLoadAndABrokenCaptionIsNamed) {
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto coins = ChooseRewardSettings::Load("Data/ChooseRewardCoins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->specialRewardType, SpecialRewardType::Multiplier);
    EXPECT_EQ(coins->GetSpecialText(), "x3");
    // This reads the real data file, so changing the authored multiplier of 3 means changing these
    // expectations as well.
    EXPECT_EQ(coins->GetSpecialRewardValue(25), 75);
    for (const char* path : {"Data/ChooseRewardGems", "Data/ChooseRewardCurrency", "Data/ChooseRewardSkin",
                             "Data/ChooseRewardSkinFull"})
        EXPECT_NE(ChooseRewardSettings::Load(path), nullptr) << path;

    ChooseRewardSettings s;
    try {
        // The brace in "x{0" is never closed. With isFormat on, the caption has to be refused
        // while loading, not when a panel first shows it.
        from_json(nlohmann::json{{"specialRewardType", "Multiplier"},
                                 {"specialValue", 3},
                                 {"specialText", "x{0"},
                                 {"isFormat", true}},
                  s);
        // Reached only when from_json returns normally. Without it the test would pass although
        // nothing was thrown.
        FAIL() << "a broken caption was taken";
    } catch (const DataError& e) {
        // The error has to name the field at fault, so whoever edits the data knows which entry to
        // mend.
        EXPECT_EQ(e.field(), "specialText");
    }
}

}  // namespace
}  // namespace ink
