/*
 * Hands out the ready-made weapon for an accurate enough drawing; an empty path means none.
 */
#include "src/drawing/gesture/GestureInfo.h"

namespace ink {

std::optional<std::string> GestureInfo::GetWeapon(float accuracy, float perfectWeaponPercent) const {
    if (accuracy >= perfectWeaponPercent && !weapon3DBestAccuracy.empty()) return weapon3DBestAccuracy;
    return std::nullopt;
}

}  // namespace ink
