#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/spline/SplineComputer.h"

namespace ink {

// Builds drawn weapons: clones the authored weapon template (spline, tube generator, renderer,
// collider and Weapon on its root) and puts the points into its spline; the tube follows.
class SplineCreator : public eng::Component {
public:
    ENG_COMPONENT(SplineCreator)

    // Resource path of the weapon template.
    std::string splineTemplate = "Prefabs/Weapons/DrawnWeapon";

    // The new weapon's spline holding one smooth point per entry (world space; the clone stands at
    // the origin). Null, with a log line, when the template is missing or has no spline.
    eng::SplineComputer* CreateSpline(const std::vector<glm::vec3>& drawPoints) const;
};

}  // namespace ink
