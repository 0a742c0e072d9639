#pragma once
// How a choose-reward panel turns the plain amount into the video offer, and the offer's caption
// (a data asset: "Data/ChooseRewardCoins", "Data/ChooseRewardGems", "Data/ChooseRewardSkin", ...).
//
//   { "specialRewardType": "Multiplier", "specialValue": 3, "specialText": "x{0}", "isFormat": true }
//
// reads "x3" and turns 25 coins into 75.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "src/core/EnumTraits.h"

namespace ink {

// What the video claim of a choose-reward panel gives, compared with the plain claim.
enum class SpecialRewardType : int {
    Multiplier = 0,              // the plain amount times the value
    AdditionalValue = 1,         // the plain amount plus the value
    OnlySpecial = 2,             // the value; the plain button only declines
    OnlySpecialWithConfirm = 3,  // the value; the plain button still grants the plain amount
};

const char* ToString(SpecialRewardType type);

class ChooseRewardSettings {
public:
    ink::SpecialRewardType specialRewardType = ink::SpecialRewardType::Multiplier;
    float specialValue = 0.0f;
    std::string specialText;  // the caption of the video offer
    bool isFormat = false;    // specialText takes the value as "{0}"

    ink::SpecialRewardType SpecialRewardType() const { return specialRewardType; }
    float SpecialValue() const { return specialValue; }

    // The video claim's amount for a plain amount, truncated toward zero.
    int GetSpecialRewardValue(int amount) const;
    std::string GetSpecialText() const;

    // The authored settings at path; null after one logged line when missing or malformed.
    static std::shared_ptr<const ChooseRewardSettings> Load(const std::string& path);
};

void from_json(const nlohmann::json& j, ChooseRewardSettings& s);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::SpecialRewardType> {
    static constexpr ink::EnumEntry<ink::SpecialRewardType> entries[] = {
        {ink::SpecialRewardType::Multiplier, "Multiplier"},
        {ink::SpecialRewardType::AdditionalValue, "AdditionalValue"},
        {ink::SpecialRewardType::OnlySpecial, "OnlySpecial"},
        {ink::SpecialRewardType::OnlySpecialWithConfirm, "OnlySpecialWithConfirm"}};
};
