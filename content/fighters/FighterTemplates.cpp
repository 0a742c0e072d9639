#include "content/fighters/FighterTemplates.h"

#include <cmath>
#include <memory>

#include "content/fighters/RagdollPrefab.h"
#include "content/fighters/RagdollSettings.h"
#include "content/fx/EffectPrefabs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/CharactersSettings.h"
#include "src/fighters/CollisionManager.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/Example.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/fighters/WeaponController.h"

namespace ink {

namespace {
// How far the weapon mount sits in from the weapon arm, towards the body's middle.
constexpr float kWeaponPlaneInset = 0.10f;
std::shared_ptr<const CharactersSettings> Colours() {
    auto settings = eng::Resources::Load<CharactersSettings>(CharactersSettings::kAssetPath);
    if (!settings) settings = std::make_shared<CharactersSettings>();
    return settings;
}

int Layer(const char* name) {
    const int layer = eng::PhysicsSystem::Get().layers().NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

// Every body part drawn as its collider's box, in the fighter's shared
// material, and a head.
// The boss is drawn bulkier than its bones (its physics is a normal fighter's, so the fight stays
// fair): thicker limbs and a bigger head read as a bigger body from across the arena.
constexpr glm::vec3 kBossBulk{1.3f, 1.08f, 1.3f};
constexpr float kBossHead = 1.3f;

void Dress(eng::Scene& scene, eng::GameObject& body, const std::shared_ptr<eng::Material>& material,
           bool crown) {
    const glm::vec3 bulk = crown ? kBossBulk : glm::vec3(1.0f);
    for (auto* box : body.GetComponentsInChildren<eng::BoxCollider>(true)) {
        auto* renderer = box->gameObject().AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(eng::MakeBoxMesh(box->size() * bulk));
        renderer->SetSharedMaterial(material);
    }
    const auto* example = body.GetComponent<Example>();
    eng::GameObject* upper =
        example && example->PlayerParts.size() > 1 ? example->PlayerParts[1].Get() : nullptr;
    if (!upper) return;
    eng::GameObject* head = scene.CreateObject("Head", &upper->transform());
    head->SetLayer(upper->layer());
    const float headScale = crown ? kBossHead : 1.0f;
    head->transform().SetLocalPosition({0.0f, 0.45f + 0.14f * (headScale - 1.0f), 0.0f});
    auto* face = head->AddComponent<eng::MeshRenderer>();
    face->SetMesh(eng::MakeSphereMesh(0.14f * headScale));
    face->SetSharedMaterial(material);
    if (crown) {
        // A crown that reads from across the arena: a gold band with five points.
        static const auto goldMaterial = eng::Material::Create("Crown", eng::Rgb(0xFFC93C));
        eng::GameObject* top = scene.CreateObject("Crown", &head->transform());
        top->transform().SetLocalPosition({0.0f, 0.17f * kBossHead, 0.0f});
        auto* gold = top->AddComponent<eng::MeshRenderer>();
        gold->SetMesh(eng::MakeCylinderMesh(0.16f, 0.12f, 10));
        gold->SetSharedMaterial(goldMaterial);
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(72.0f * static_cast<float>(i));
            eng::GameObject* point = scene.CreateObject("CrownPoint", &top->transform());
            point->transform().SetLocalPosition({0.13f * std::sin(a), 0.11f, 0.13f * std::cos(a)});
            point->transform().SetLocalEulerAngles({0.0f, glm::degrees(a) + 45.0f, 0.0f});
            auto* r = point->AddComponent<eng::MeshRenderer>();
            r->SetMesh(eng::MakeBoxMesh({0.06f, 0.12f, 0.06f}));
            r->SetSharedMaterial(goldMaterial);
        }
    }
}

template <typename FighterT>
eng::GameObject* BuildFighter(eng::Scene& scene, eng::Transform* parent, const char* name, CharacterType type,
                              bool crown) {
    eng::Scene::BuildScope scope(scene);
    const bool player = type == CharacterType::Player;
    auto settings = RagdollSettings::Load();
    eng::GameObject* body =
        RagdollPrefab::Build(scene, parent, *settings, Layer(player ? "Player" : "Enemy"));
    body->SetName(name);
    auto colours = Colours();
    Dress(scene, *body, player ? colours->playerMaterial : colours->enemyMaterials.front(), crown);
    // A soft shadow under the pelvis grounds the fighter; the arena lays it on its walkway.
    if (eng::Transform* pelvis = body->transform().Find("Pelvis")) {
        auto* shadow = pelvis->gameObject().AddComponent<eng::BlobShadow>();
        shadow->radius = crown ? 0.6f : 0.48f;
        shadow->opacity = 0.55f;
        shadow->fadeHeight = 3.5f;
    }

    auto* fighter = body->AddComponent<FighterT>();
    fighter->characterType = type;
    fighter->characterMovement = body->GetComponent<CharacterMovement>();
    auto* example = body->GetComponent<Example>();
    fighter->example = example;
    if (example && example->PlayerParts.size() > 1) fighter->skinPoint = example->PlayerParts[1];
    // The weapon arm turns about its x axis, so a weapon must lie in the arm's y-z
    // plane to sweep through the other fighter: a drawn stroke lies in x-y, a
    // bot's random weapon in x-z.
    auto* hand = body->AddComponent<WeaponController>();
    if (example && example->PlayerParts.size() > 2 && example->PlayerParts[2])
        if (eng::Transform* mount = example->PlayerParts[2]->transform().Find("WeaponMount")) {
            // Moved in from the arm's side so the weapon's plane cuts through the other
            // fighter's body rather than grazing its shoulder.
            mount->SetLocalPosition(mount->localPosition() + glm::vec3(kWeaponPlaneInset, 0.0f, 0.0f));
            hand->weaponParent = &mount->gameObject();
        }
    hand->weaponLocalRotation = player ? glm::vec3(0.0f, 90.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 90.0f);
    fighter->weaponController = hand;
    auto* collisions = body->AddComponent<CollisionManager>();
    fighter->collisionManager = collisions;
    CollisionManager::AddBodyMarkers(*body);
    if (player) fighter->upgradeEffect = BuildUpgradeEffect(scene, *body);
    return body;
}
}  // namespace

void RegisterFighterTemplates() {
    RagdollPrefab::Register();
    eng::Resources::RegisterTemplate(
        "Prefabs/Fighters/Player", [](eng::Scene& scene, eng::Transform* parent) {
            return BuildFighter<PlayerCharacter>(scene, parent, "Player", CharacterType::Player, false);
        });
    eng::Resources::RegisterTemplate("Prefabs/Fighters/Bot", [](eng::Scene& scene, eng::Transform* parent) {
        return BuildFighter<EnemyCharacter>(scene, parent, "Bot", CharacterType::Enemy, false);
    });
    eng::Resources::RegisterTemplate("Prefabs/Fighters/Boss", [](eng::Scene& scene, eng::Transform* parent) {
        return BuildFighter<EnemyCharacter>(scene, parent, "Boss", CharacterType::Enemy, true);
    });
}

}  // namespace ink
