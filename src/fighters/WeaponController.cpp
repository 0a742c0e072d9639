/*
 * Mounts a weapon and holds it in place. SetWeapon discards the old weapon, scales and parents the
 * new one, then gives it its owner, collider refresh, layer and colour; Update pins it again each
 * frame. Init has to come before SetWeapon, since the owner decides the layer and the tint:
 * without one the weapon gets the enemy layer and no tint.
 */
#include "src/fighters/WeaponController.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "src/fighters/Character.h"
#include "src/fighters/Example.h"

namespace ink {

namespace {

void SetLayerOfActive(eng::GameObject& object, int layer) {
    // An inactive object ends the descent, so everything beneath it keeps its layer too.
    if (!object.activeInHierarchy()) return;
    object.SetLayer(layer);
    for (eng::Transform* child : object.transform().children()) SetLayerOfActive(child->gameObject(), layer);
}

}  // namespace

WeaponController::WeaponController(const WeaponController&) = default;

void WeaponController::Init(ink::Character* character) {
    character_ = character;
}

void WeaponController::Pin(Weapon& weapon) const {
    weapon.transform().SetLocalPosition(glm::vec3(0.0f));
    weapon.transform().SetLocalEulerAngles(weaponLocalRotation);
}

void WeaponController::SetWeapon(Weapon* weapon) {
    if (!weapon || weapon->destroyed()) {
        eng::Log::Warning("{}: no weapon to mount; the current one is kept", name());
        return;
    }
    if (auto* particle = spawnWeaponParticle.Get()) particle->Play();
    // Mounting the weapon already held must not destroy it.
    if (Weapon* old = currentWeapon.Get(); old && old != weapon)
        gameObject().scene().Destroy(&old->gameObject());

    eng::Transform& t = weapon->transform();
    // Detaching first keeps a former parent out of the position and scale set next. A local scale
    // of 2 becomes 0.9.
    if (t.parent()) t.SetParent(nullptr, true);
    t.SetPosition(glm::vec3(0.0f));
    t.SetLocalScale(t.localScale() * kWeaponScale);
    if (eng::GameObject* mount = weaponParent.Get()) {
        t.SetParent(&mount->transform(), true);
    } else {
        eng::Log::Warning("{}: no hand to mount the weapon on; it stays where it is", name());
    }
    // Pinning writes local values, so it has to follow the parenting; without a mount they place
    // the weapon at the world's origin.
    Pin(*weapon);

    currentWeapon = weapon;
    weapon->isActive = true;
    weapon->SetCharacter(Character());

    if (eng::TubeGenerator* tube = weapon->tubeGenerator.Get()) {
        tube->Bake();
        // The tube is baked now, but its collider is refreshed one frame later.
        StartRoutine(RefreshColliderNextFrame(weapon));
    }
    const ink::Character* owner = Character();
    SetLayerOfActive(weapon->gameObject(),
                     owner && owner->isPlayer() ? kPlayerWeaponLayer : kEnemyWeaponLayer);
    // Tinting follows the layer change because each rim copies the layer of the renderer it
    // surrounds.
    TintDrawnWeapon(*weapon);
}

void WeaponController::TintDrawnWeapon(Weapon& weapon) const {
    // The plain ink of a drawn weapon vanishes against the dark ground: it takes its fighter's own
    // colour, lightened so that it stands out from the arm holding it. The gold of a perfect weapon
    // stays gold.
    const ink::Character* owner = Character();
    if (!owner) return;
    const eng::MeshRenderer* body = nullptr;
    // Index 1 is the upper body, whose material supplies the fighter's colour.
    if (const auto* ragdoll = owner->example.Get(); ragdoll && ragdoll->PlayerParts.size() > 1)
        if (const eng::GameObject* upper = ragdoll->PlayerParts[1].Get())
            body = upper->GetComponent<eng::MeshRenderer>();
    if (!body || !body->sharedMaterial()) return;
    // Mixes in 30 percent white: a channel of 0.2 becomes 0.2 * 0.7 + 0.3 = 0.44.
    const eng::Color colour = glm::mix(body->sharedMaterial()->color(), eng::Color(1.0f), 0.3f);
    for (auto* renderer : weapon.gameObject().GetComponentsInChildren<eng::MeshRenderer>(true)) {
        const auto& material = renderer->sharedMaterial();
        // A match at position 0 means the name starts with the prefix. The rims' own material does
        // not, so a second pass neither tints them nor gives them rims.
        if (!material || material->name.rfind("WeaponInk", 0) != 0) continue;
        renderer->material()->SetColor(colour);
        renderer->material()->SetEmission(0.25f);
        Outline(*renderer);
    }
}

void WeaponController::Outline(eng::MeshRenderer& renderer) const {
    // A light rim keeps the weapon's shape readable over the dark abyss and the fighters alike.
    static const auto kOutline = [] {
        auto m = eng::Material::Create("WeaponOutline", eng::Rgb(0xFFFFFF), eng::Shading::Unlit);
        return m;
    }();
    if (!renderer.mesh() || renderer.mesh()->indices.empty()) return;
    eng::GameObject* rim = nullptr;
    // A rim from an earlier call is reused and only its mesh is rebuilt, so rims do not pile up.
    if (eng::Transform* found = renderer.transform().Find(kOutlineName)) rim = &found->gameObject();
    if (!rim) {
        rim = gameObject().scene().CreateObject(kOutlineName, &renderer.transform());
        rim->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(kOutline);
        // Each rim owns its mesh, because the hull is built into it from its own renderer's shape.
        rim->GetComponent<eng::MeshRenderer>()->SetMesh(std::make_shared<eng::Mesh>(kOutlineName));
    }
    rim->SetLayer(renderer.gameObject().layer());
    auto* drawn = rim->GetComponent<eng::MeshRenderer>();
    // The shell's thickness in the weapon's own units: the hand shrinks the whole weapon.
    const float scale = std::max(renderer.transform().lossyScale().x, 1e-3f);
    eng::BuildOutlineHull(*drawn->mesh(), *renderer.mesh(), kOutlineWidth / scale);
}

eng::Routine WeaponController::RefreshColliderNextFrame(eng::Ref<Weapon> weapon) {
    co_await eng::WaitFrame{};
    // The weapon may have been replaced and destroyed during the wait, so both references are
    // checked again.
    if (Weapon* w = weapon.Get())
        if (eng::TubeGenerator* tube = w->tubeGenerator.Get()) tube->UpdateCollider();
}

void WeaponController::Activate() {
    if (Weapon* w = currentWeapon.Get()) w->isActive = true;
}

// The weapon stays mounted and pinned; only its hits and breaking stop.
void WeaponController::Deactivate() {
    if (Weapon* w = currentWeapon.Get()) w->isActive = false;
}

void WeaponController::Update() {
    // Physics must not carry the weapon out of the hand.
    if (Weapon* w = currentWeapon.Get()) Pin(*w);
}

}  // namespace ink
