#pragma once
// WeaponController: mounts a fighter's weapon in its hand. A new weapon replaces (destroys) the old
// one, is shrunk to the hand's size, pinned to the mount point, put on its side's weapon layer and,
// for a drawn tube, baked and handed to its mesh collider.
#include <glm/glm.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "src/fighters/Weapon.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Character;

class WeaponController : public eng::Component {
public:
    ENG_COMPONENT(WeaponController)

    static constexpr float kWeaponScale = 0.45f;
    static constexpr int kPlayerWeaponLayer = 20;
    static constexpr int kEnemyWeaponLayer = 21;

    WeaponController() = default;
    WeaponController(const WeaponController&);  // the compiler's, made where the referenced types are complete

    eng::Ref<eng::GameObject> weaponParent;  // the hand mount point
    eng::Fresh<eng::Ref<Weapon>> currentWeapon;
    glm::vec3 weaponLocalRotation{0.0f};  // Euler degrees relative to the mount
    eng::Ref<eng::ParticleSystem> spawnWeaponParticle;

    ink::Character* Character() const { return character_.Get(); }
    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }

    void Init(ink::Character* character);
    // Takes over the weapon (null is ignored); the one held before is destroyed.
    void SetWeapon(Weapon* weapon);
    void Activate();
    void Deactivate();

    void Update() override;

private:
    void TintDrawnWeapon(Weapon& weapon) const;
    // The light rim around a drawn weapon's tube, made or remade under its renderer.
    void Outline(eng::MeshRenderer& renderer) const;
    static constexpr const char* kOutlineName = "WeaponOutline";
    static constexpr float kOutlineWidth = 0.022f;  // metres in the world
    eng::Routine RefreshColliderNextFrame(eng::Ref<Weapon> weapon);
    void Pin(Weapon& weapon) const;

    eng::Ref<ink::Character> character_;
};

}  // namespace ink
