#pragma once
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

}  // namespace ink

template <>
struct ink::EnumTraits<ink::SpecialRewardType> {
    static constexpr ink::EnumEntry<ink::SpecialRewardType> entries[] = {
        {ink::SpecialRewardType::Multiplier, "Multiplier"},
        {ink::SpecialRewardType::AdditionalValue, "AdditionalValue"},
        {ink::SpecialRewardType::OnlySpecial, "OnlySpecial"},
        {ink::SpecialRewardType::OnlySpecialWithConfirm, "OnlySpecialWithConfirm"}};
};
