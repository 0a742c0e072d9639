/*
 * Computes the amount and the caption of the video offer from authored settings, and validates
 * those settings as they are read. Amounts are calculated in double and go through Truncate, so an
 * extreme product is clamped instead of overflowing an int. from_json rejects bad values, unknown
 * fields and broken caption patterns at load time, which lets the getters work without checks of
 * their own.
 */
#include "src/ui/results/ChooseRewardSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {
namespace {

// Truncation toward zero that cannot overflow on an authoring slip (x1e12).
int Truncate(double value) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    // Infinities also become 0 here and are not clamped.
    if (!std::isfinite(value)) return 0;
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= kMin) return std::numeric_limits<int>::min();
    // 62.5 becomes 62 and -2.9 becomes -2.
    return static_cast<int>(std::trunc(value));
}

}  // namespace

const char* ToString(SpecialRewardType value) {
    for (const auto& e : EnumTraits<SpecialRewardType>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

int ChooseRewardSettings::GetSpecialRewardValue(int amount) const {
    switch (specialRewardType) {
        case ink::SpecialRewardType::Multiplier:
            // The float is widened before multiplying: 2.5 times 25 is 62.5, paid as 62.
            return Truncate(static_cast<double>(specialValue) * amount);
        case ink::SpecialRewardType::AdditionalValue:
            return Truncate(static_cast<double>(specialValue) + amount);
        case ink::SpecialRewardType::OnlySpecial:
        case ink::SpecialRewardType::OnlySpecialWithConfirm:
            break;
    }
    // Both OnlySpecial kinds ignore the plain amount: a value of 50 gives 50 whether the plain
    // claim is 0 or 25.
    return Truncate(specialValue);
}

std::string ChooseRewardSettings::GetSpecialText() const {
    // A caption that is not a format is returned as it stands, so braces in it are plain
    // characters.
    if (!isFormat) return specialText;
    return fmt::format(fmt::runtime(specialText), Truncate(specialValue));
}

std::shared_ptr<const ChooseRewardSettings> ChooseRewardSettings::Load(const std::string& path) {
    return DataAssets::LoadRequired<ChooseRewardSettings>(path);
}

void from_json(const nlohmann::json& j, ChooseRewardSettings& s) {
    JsonReader r(j);
    s.specialRewardType = r.RequiredEnum<SpecialRewardType>("specialRewardType");
    // A multiplier or bonus beyond a million is an authoring slip, and a negative one takes money away.
    s.specialValue = r.Required<float>("specialValue", Bounds::Within(0, 1e6));
    r.Optional("specialText", s.specialText);
    r.Optional("isFormat", s.isFormat);
    r.RejectUnknownFields();
    // A broken caption pattern would otherwise throw when the panel is shown.
    if (s.isFormat) {
        // The trial passes an int, the same type GetSpecialText passes, so a specifier that does
        // not suit integers fails here too.
        try {
            (void)fmt::format(fmt::runtime(s.specialText), 1);
        } catch (const fmt::format_error& e) {
            throw DataError("specialText", std::string("is not a valid \"{0}\" pattern: ") + e.what());
        }
    }
}

}  // namespace ink
