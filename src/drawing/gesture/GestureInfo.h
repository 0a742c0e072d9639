#pragma once
#include <memory>
#include <optional>
#include <string>

#include "src/drawing/gesture/GesturePattern.h"

namespace ink {

// One drawable weapon. The perfect weapon and the icon are resource paths until the weapon
// prefabs and sprites exist.
class GestureInfo {
public:
    std::shared_ptr<const GesturePattern> gesturePattern;  // the template to draw
    std::string gesturePatternPath;                        // where it was loaded from
    std::string weapon3DBestAccuracy;  // ready-made weapon for a perfect drawing; "" for none
    std::string weaponIcon;            // image beside the drawing panel

    // The ready-made weapon when accuracy reaches perfectWeaponPercent (game settings),
    // otherwise none: build the weapon from the drawn points.
    std::optional<std::string> GetWeapon(float accuracy, float perfectWeaponPercent) const;
};

}  // namespace ink
