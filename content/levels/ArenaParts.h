#pragma once
// Building blocks of the arena templates: platforms, death zones, hazards,
// obstacles, markers. Every function makes its objects under parent and returns
// the new root. Sizes are in metres; the fighters walk along z, the player from
// -z, the bot from +z.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/scene/GameObject.h"
#include "src/economy/CurrencyType.h"

namespace eng {
class Material;
class Scene;
}  // namespace eng

namespace ink::arena {

// The shared arena materials (made once per run, so recolouring one recolours
// every user).
std::shared_ptr<eng::Material> SharedMaterial(const std::string& name, eng::Color color);

// A static box collider with its mesh.
eng::GameObject* Block(eng::Scene& scene, eng::Transform* parent, const std::string& name, glm::vec3 position,
                       glm::vec3 size, eng::Color top);
// The walkway: a block with a lighter top, on the Ground layer.
eng::GameObject* Platform(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                          glm::vec3 position, glm::vec3 size);
// A trigger that kills every fighter entering it; drawn as a dark floor far
// below.
eng::GameObject* DeathZone(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                           glm::vec3 position, glm::vec3 size);
// An empty object that marks a place (start points, the ends of the progress
// track).
eng::GameObject* Marker(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                        glm::vec3 position);
// A heavy blade hanging from a pivot, swinging across the walkway (in the x-y
// plane).
struct PendulumPart {
    glm::vec3 pivot{0.0f, 3.4f, 0.0f};
    float length = 2.6f;             // from the pivot to the blade
    float amplitudeDegrees = 70.0f;  // each side of straight down
    float period = 2.2f;             // seconds for a full swing there and back
    float phase = 0.0f;              // radians into the swing at the start
};
eng::GameObject* Pendulum(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                          const PendulumPart& part);

// A cannon standing at position, firing along aim every fireRate seconds.
struct CannonPart {
    glm::vec3 position{0.0f, 1.0f, 0.0f};
    glm::vec3 aim{1.0f, 0.05f, 0.0f};  // any length
    float fireRate = 2.5f;             // seconds between shots
    float firstShotDelay = 1.0f;       // seconds
    float force = 200.0f;              // the push given to each ball
};
eng::GameObject* CannonAt(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                          const CannonPart& part);
// A crate that breaks (and disappears) on its first contact.
eng::GameObject* Crate(eng::Scene& scene, eng::Transform* parent, const std::string& name, glm::vec3 position,
                       float size);
// A crate that pays out currency when it breaks.
struct CurrencyCratePart {
    glm::vec3 position{0.0f, 0.3f, 0.0f};
    float size = 0.6f;  // the edge of the cube
    CurrencyType currency = CurrencyType::Coins;
    int amount = 10;
};
eng::GameObject* CurrencyCrate(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                               const CurrencyCratePart& part);
// The level's camera rig (CameraFollow with the authored offsets and its
// camera).
eng::GameObject* CameraRig(eng::Scene& scene, eng::Transform* parent);

// The cannonball template, "Prefabs/Arena/Cannonball".
eng::GameObject* Cannonball(eng::Scene& scene, eng::Transform* parent);

}  // namespace ink::arena
