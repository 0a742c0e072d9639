#pragma once
// The drawing machinery of a level template: the weapon-creation module with its spline creator
// and drawer, the drawer's two lines, its camera and the overlay that shows the stroke.
namespace eng {
class Scene;
class Transform;
}  // namespace eng

namespace ink {

class WeaponCreateModule;

struct DrawingLook {
    // Half the drawing panel's height in world units: a stroke across the whole panel becomes a
    // weapon of about 2 × 0.45 × this many metres.
    static constexpr float kPanelHalfHeight = 2.5f;
};

// Builds the rig under parent (the level's root) and returns its module.
WeaponCreateModule* BuildDrawingRig(eng::Scene& scene, eng::Transform* parent);

}  // namespace ink
