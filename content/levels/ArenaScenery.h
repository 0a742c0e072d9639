#pragma once
// The dressing of an arena from its location's look: the trim at the walkway's ends, the scenery in
// the distance with the haze that melts it into the sky, and the ArenaLook that lights the scene.
#include "engine/scene/GameObject.h"
#include "src/fighters/ArenaLooks.h"

namespace eng {
class Scene;
}

namespace ink::arena {

struct WalkwayExtent {
    float length = 12.0f;  // along z, centred on the level's origin
    float width = 3.0f;    // along x
};

// Builds everything under root and adds the ArenaLook (which applies the sky and light once enabled).
void DressArena(eng::Scene& scene, eng::GameObject& root, const WalkwayExtent& walkway,
                const ArenaLookInfo& look);

}  // namespace ink::arena
