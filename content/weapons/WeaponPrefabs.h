#pragma once
// The weapon templates:
//   "Prefabs/Weapons/DrawnWeapon"  the tube a drawing (or a bot's random polyline) is put into;
//   one ready-made perfect weapon per weapon preset of Data/Gestures, under the preset's
//   weapon3DBestAccuracy path, shaped like the preset's template in gold.
// Both lie like a drawn stroke: in the x-y plane, the grip (the first point) at the origin.
#include <string>

namespace ink {

class GestureInfo;

struct WeaponLook {
    static constexpr float kDrawnRadius = 0.14f;  // tube radius before the hand's 0.45 shrink
    static constexpr float kPerfectRadius = 0.18f;
    static constexpr float kPerfectLength = 3.2f;  // the template's longer side, world units
    static constexpr int kSides = 8;
};

// Registers the templates (again after a content reload is harmless). Presets whose template
// cannot be read are logged and get no perfect weapon; a drawing still builds the drawn one.
void RegisterWeaponPrefabs();

}  // namespace ink
