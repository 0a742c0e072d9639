/*
 * Finds an enum value's name in its EnumTraits table, or "?" if unlisted.
 */
#include "src/ui/results/SpecialRewardType.h"

namespace ink {

const char* ToString(SpecialRewardType value) {
    for (const auto& e : EnumTraits<SpecialRewardType>::entries)
        if (e.value == value) return e.name.data();
    return "?";
}

}  // namespace ink
