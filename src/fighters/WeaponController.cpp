#include "src/fighters/WeaponController.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "src/fighters/Character.h"

namespace ink {

namespace {

void SetLayerOfActive(eng::GameObject& object, int layer) {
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
    if (Weapon* old = currentWeapon.Get(); old && old != weapon)
        gameObject().scene().Destroy(&old->gameObject());

    eng::Transform& t = weapon->transform();
    if (t.parent()) t.SetParent(nullptr, true);
    t.SetPosition(glm::vec3(0.0f));
    t.SetLocalScale(t.localScale() * kWeaponScale);
    if (eng::GameObject* mount = weaponParent.Get()) {
        t.SetParent(&mount->transform(), true);
    } else {
        eng::Log::Warning("{}: no hand to mount the weapon on; it stays where it is", name());
    }
    Pin(*weapon);

    currentWeapon = weapon;
    weapon->isActive = true;
    weapon->SetCharacter(Character());

    if (eng::TubeGenerator* tube = weapon->tubeGenerator.Get()) {
        tube->Bake();
        StartRoutine(RefreshColliderNextFrame(weapon));
    }
    const ink::Character* owner = Character();
    SetLayerOfActive(weapon->gameObject(),
                     owner && owner->isPlayer() ? kPlayerWeaponLayer : kEnemyWeaponLayer);
}

eng::Routine WeaponController::RefreshColliderNextFrame(eng::Ref<Weapon> weapon) {
    co_await eng::WaitFrame{};
    if (Weapon* w = weapon.Get())
        if (eng::TubeGenerator* tube = w->tubeGenerator.Get()) tube->UpdateCollider();
}

void WeaponController::Activate() {
    if (Weapon* w = currentWeapon.Get()) w->isActive = true;
}

void WeaponController::Deactivate() {
    if (Weapon* w = currentWeapon.Get()) w->isActive = false;
}

void WeaponController::Update() {
    // Physics must not carry the weapon out of the hand.
    if (Weapon* w = currentWeapon.Get()) Pin(*w);
}

}  // namespace ink
