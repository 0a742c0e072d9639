/*
 * Builds the arena's pieces by composing scene objects, colliders, meshes and gameplay components.
 * Most builders place a named child, give it matching collision and looks, and wire the component
 * that makes it act. Parts that must move or turn together hang under the piece's root, while
 * fixed surroundings such as a pendulum's frame go under the caller's parent. Materials come from
 * one cache keyed by name, so pieces that use the same name share a material. The camera rig also
 * gets the perfect-drawing fire, and cannons refer to their ball by template name.
 */
#include "content/levels/ArenaParts.h"

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "content/fx/EffectPrefabs.h"
#include "content/levels/PendulumSwing.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/core/DestroyAfterTime.h"
#include "src/fighters/CameraFollow.h"
#include "src/fighters/CameraSettings.h"
#include "src/fighters/Cannon.h"
#include "src/fighters/DamagedCurrencyObstacle.h"
#include "src/fighters/DamagedObstacle.h"
#include "src/fighters/DeathTrigger.h"
#include "src/fighters/HitFeedback.h"
#include "src/fighters/PendulumAddForce.h"
#include "src/game/DataAssets.h"

namespace ink::arena {

namespace {
constexpr eng::Color kPlatformTop = eng::Rgb(0xF4E3C1);
constexpr eng::Color kPlatformSide = eng::Rgb(0xC9A66B);
constexpr eng::Color kAbyss = eng::Rgb(0x2B2D42);
constexpr eng::Color kSteel = eng::Rgb(0x8D99AE);
constexpr eng::Color kBlade = eng::Rgb(0xEF233C);
constexpr eng::Color kWood = eng::Rgb(0xB5835A);
constexpr eng::Color kCoin = eng::Rgb(0xFFC93C);
constexpr eng::Color kGem = eng::Rgb(0xB15EFF);
constexpr eng::Color kCannon = eng::Rgb(0x1D3557);

// A layer name the physics system does not know falls back to layer 0, so the object still gets a
// valid layer.
int Layer(const char* name) {
    const int layer = eng::PhysicsSystem::Get().layers().NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

// Visual only: it adds no collider, so trims and floors drawn with it take no part in physics. The
// mesh is handed over, the material stays shared.
void Draw(eng::GameObject& object, std::shared_ptr<eng::Mesh> mesh,
          const std::shared_ptr<eng::Material>& material) {
    auto* renderer = object.AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(material);
}

eng::GameObject* Child(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                       glm::vec3 localPosition) {
    eng::GameObject* object = scene.CreateObject(name, parent);
    object->transform().SetLocalPosition(localPosition);
    return object;
}
}  // namespace

// The name alone is the key. A colour passed for a name already in the map is ignored, so two
// looks need two names. The map keeps its own reference, so a material survives the objects that
// used it.
std::shared_ptr<eng::Material> SharedMaterial(const std::string& name, eng::Color color) {
    static std::map<std::string, std::shared_ptr<eng::Material>> materials;
    auto& material = materials[name];
    if (!material) material = eng::Material::Create(name, color);
    return material;
}

// Collider and mesh get the same size around the same centre, so what is seen is what is hit. The
// material is named after the block: two blocks with the same name also share the first one's
// colour.
eng::GameObject* Block(eng::Scene& scene, eng::Transform* parent, const std::string& name, glm::vec3 position,
                       glm::vec3 size, eng::Color color) {
    eng::GameObject* block = Child(scene, parent, name, position);
    block->AddComponent<eng::BoxCollider>()->SetSize(size);
    Draw(*block, eng::MakeBoxMesh(size), SharedMaterial(name + "Material", color));
    return block;
}

eng::GameObject* Platform(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                          glm::vec3 position, glm::vec3 size) {
    eng::GameObject* platform = Child(scene, parent, name, position);
    platform->SetLayer(Layer("Ground"));
    auto* collider = platform->AddComponent<eng::BoxCollider>();
    collider->SetSize(size);
    collider->SetFriction(0.8f);
    Draw(*platform, eng::MakeBoxMesh(size), SharedMaterial("PlatformSide", kPlatformSide));
    // A thin lighter slab on top reads as the walkway.
    eng::GameObject* top =
        Child(scene, &platform->transform(), name + "Top", {0.0f, size.y * 0.5f + 0.01f, 0.0f});
    // The slab is 0.02 thick and centred 0.01 above the block's top, so it rests on it without
    // overlapping: a block 1 m high has its slab from 0.50 to 0.52. It has no collider, so contact
    // happens at the block's own top.
    Draw(*top, eng::MakeBoxMesh({size.x, 0.02f, size.z}), SharedMaterial("PlatformTop", kPlatformTop));
    return platform;
}

// Position is the centre of the trigger volume. The dark floor is drawn at its lower face, so for
// a height of 4 it lies 2 below the position and a falling body meets the trigger before it gets
// there.
eng::GameObject* DeathZone(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                           glm::vec3 position, glm::vec3 size) {
    eng::GameObject* zone = Child(scene, parent, name, position);
    auto* collider = zone->AddComponent<eng::BoxCollider>();
    collider->SetSize(size);
    collider->SetIsTrigger(true);
    zone->AddComponent<DeathTrigger>();
    eng::GameObject* floor = Child(scene, &zone->transform(), name + "Floor", {0.0f, -size.y * 0.5f, 0.0f});
    Draw(*floor, eng::MakeBoxMesh({size.x, 0.05f, size.z}), SharedMaterial("Abyss", kAbyss));
    return zone;
}

eng::GameObject* Marker(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                        glm::vec3 position) {
    return Child(scene, parent, name, position);
}

// The root sits at the pivot and carries the swing, so turning it swings the rope and blade as
// one. The posts and beam are made under parent instead, or they would swing too.
eng::GameObject* Pendulum(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                          const PendulumPart& part) {
    const glm::vec3 pivot = part.pivot;
    const float length = part.length;
    eng::GameObject* root = Child(scene, parent, name, pivot);
    auto* swing = root->AddComponent<PendulumSwing>();
    swing->amplitudeDegrees = part.amplitudeDegrees;
    swing->period = part.period;
    swing->phase = part.phase;
    // A cylinder is centred on its object, so half the length down puts its upper end at the pivot
    // and its lower end at the blade's centre: 0 to -2.6 for the default length.
    eng::GameObject* rope = Child(scene, &root->transform(), name + "Rope", {0.0f, -length * 0.5f, 0.0f});
    Draw(*rope, eng::MakeCylinderMesh(0.05f, length), SharedMaterial("Steel", kSteel));
    // The blade: a kinematic body that follows the swing and kills what it
    // touches.
    eng::GameObject* blade = Child(scene, &root->transform(), name + "Blade", {0.0f, -length, 0.0f});
    auto* body = blade->AddComponent<eng::Rigidbody>();
    // Kinematic, so the blade goes where the swing puts it and neither gravity nor a struck
    // fighter pushes it off its path.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    const glm::vec3 bladeSize{1.1f, 0.5f, 0.35f};
    blade->AddComponent<eng::BoxCollider>()->SetSize(bladeSize);
    blade->AddComponent<PendulumAddForce>();
    Draw(*blade, eng::MakeBoxMesh(bladeSize), SharedMaterial("Blade", kBlade));
    // Its frame, standing beside the walkway.
    Block(scene, parent, name + "PostLeft", pivot + glm::vec3(-2.2f, -length * 0.5f, 0.0f),
          {0.25f, length + 0.6f, 0.25f}, kSteel);
    // Each post reaches 0.3 beyond both the pivot and the blade's lowest centre. With the defaults
    // it is 3.2 high and centred at 3.4 - 1.3 = 2.1, so it stands from 0.5 to 3.7.
    Block(scene, parent, name + "PostRight", pivot + glm::vec3(2.2f, -length * 0.5f, 0.0f),
          {0.25f, length + 0.6f, 0.25f}, kSteel);
    // Wide enough to cap both posts: their outer faces are at 2.2 + 0.125 = 2.325 and the beam
    // ends at 2.35.
    Block(scene, parent, name + "Beam", pivot + glm::vec3(0.0f, 0.2f, 0.0f), {4.7f, 0.25f, 0.25f}, kSteel);
    return root;
}

eng::GameObject* CannonAt(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                          const CannonPart& part) {
    eng::GameObject* root = Child(scene, parent, name, part.position);
    // quatLookAt turns the local -Z axis to the given direction, so the negated aim makes +Z point
    // along the shot, the axis on which barrel and muzzle are laid out. The aim must not be zero,
    // which cannot be normalised, nor vertical, which leaves no sideways axis against the up
    // vector.
    root->transform().SetRotation(glm::quatLookAt(-glm::normalize(part.aim), glm::vec3(0.0f, 1.0f, 0.0f)));
    eng::GameObject* barrel = Child(scene, &root->transform(), name + "Barrel", {0.0f, 0.0f, 0.4f});
    // The cylinder's length runs along Y; a quarter turn about X lays it along the firing axis.
    // Centred at 0.4, the 1.2 long barrel spans -0.2 to 1.0.
    barrel->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    Draw(*barrel, eng::MakeCylinderMesh(0.28f, 1.2f), SharedMaterial("Cannon", kCannon));
    Block(scene, &root->transform(), name + "Base", {0.0f, -0.45f, 0.0f}, {0.8f, 0.5f, 1.0f}, kWood);
    // Beyond the barrel's end by 0.3, the radius of Cannonball, so a ball centred here just clears
    // the barrel.
    eng::GameObject* muzzle = Child(scene, &root->transform(), name + "Muzzle", {0.0f, 0.0f, 1.3f});
    auto* flash = muzzle->AddComponent<eng::ParticleSystem>();
    flash->looping = false;
    // The flash stays idle until the cannon, which gets a pointer to it below, plays it.
    flash->playOnAwake = false;
    flash->duration = 0.3f;
    flash->rateOverTime = 0.0f;
    flash->bursts = {{0.0f, 14}};
    flash->shape = eng::ParticleShape::Cone;
    flash->startLifetime = {0.15f, 0.35f};
    flash->startSpeed = {2.0f, 4.0f};
    flash->startSize = {0.12f, 0.25f};
    flash->useColorOverLifetime = true;
    flash->colorOverLifetime = eng::Gradient(eng::Rgb(0xFFC93C), eng::Rgb(0xFF924C, 0.0f));
    auto* cannon = root->AddComponent<Cannon>();
    cannon->spawnPoint = muzzle;
    cannon->particle = flash;
    cannon->fireRate = part.fireRate;
    cannon->time = part.firstShotDelay;
    // The ball is looked up by name, so this string must equal the one Cannonball is registered
    // under.
    cannon->yadroTemplate = "Prefabs/Arena/Cannonball";
    cannon->yadroForce = part.force;
    return root;
}

// Has a collider but no rigidbody, so it stays where it is placed until the obstacle component
// reacts to a contact.
eng::GameObject* Crate(eng::Scene& scene, eng::Transform* parent, const std::string& name, glm::vec3 position,
                       float size) {
    eng::GameObject* crate = Child(scene, parent, name, position);
    crate->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(size));
    auto* obstacle = crate->AddComponent<DamagedObstacle>();
    obstacle->shouldDisableAfterCollide = true;
    Draw(*crate, eng::MakeBoxMesh(glm::vec3(size)), SharedMaterial("Wood", kWood));
    return crate;
}

// Built like Crate, but with the obstacle that carries a reward and with a light haptic impact.
eng::GameObject* CurrencyCrate(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                               const CurrencyCratePart& part) {
    const float size = part.size;
    const CurrencyType currency = part.currency;
    eng::GameObject* crate = Child(scene, parent, name, part.position);
    crate->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(size));
    auto* obstacle = crate->AddComponent<DamagedCurrencyObstacle>();
    obstacle->shouldDisableAfterCollide = true;
    obstacle->collisionImpactType = HapticImpactType::Light;
    obstacle->rewardInfo = CurrencyRewardInfo(currency, part.amount);
    // Two material names, because SharedMaterial would ignore the second colour under a single
    // one. Any currency other than gems gets the coin look.
    Draw(*crate, eng::MakeBoxMesh(glm::vec3(size)),
         SharedMaterial(currency == CurrencyType::Gems ? "GemCrate" : "CoinCrate",
                        currency == CurrencyType::Gems ? kGem : kCoin));
    return crate;
}

eng::GameObject* CameraRig(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* rig = Child(scene, parent, "CameraRig", {-8.0f, 3.0f, 0.0f});
    auto* follow = rig->AddComponent<CameraFollow>();
    // Without the asset the follow component keeps its own defaults, and the rig is still built.
    if (auto settings = DataAssets::LoadOptional<CameraSettings>(CameraSettings::kAssetPath))
        follow->ApplySettings(*settings);
    auto* camera = rig->AddComponent<eng::Camera>();
    rig->SetTag("MainCamera");
    follow->cam = camera;
    rig->AddComponent<HitFeedback>()->cameraFollow = follow;
    // Placed at the rig's origin, unrotated, because BuildPerfectFire gives its positions in
    // camera space.
    eng::GameObject* fire = Child(scene, &rig->transform(), "Fire", {0.0f, 0.0f, 0.0f});
    follow->fireRoot = fire;
    BuildPerfectFire(scene, *fire);
    return rig;
}

// Made without a position of its own; whoever instantiates the template places and pushes it. Its
// mass equals the default mass of a whole fighter body.
eng::GameObject* Cannonball(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* ball = scene.CreateObject("Cannonball", parent);
    auto* body = ball->AddComponent<eng::Rigidbody>();
    body->SetMass(20.0f);
    // A small, fast ball could otherwise pass through a thin collider between two physics steps.
    body->SetContinuousCollision(true);
    const float radius = 0.3f;
    ball->AddComponent<eng::SphereCollider>()->SetRadius(radius);
    Draw(*ball, eng::MakeSphereMesh(radius), SharedMaterial("Cannon", kCannon));
    // Keeps missed balls from piling up: at the default 2.5 s between shots, a cannon has at most
    // three in the scene.
    ball->AddComponent<DestroyAfterTime>()->timeToDestroy = 6.0f;
    return ball;
}

}  // namespace ink::arena
