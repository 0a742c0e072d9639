#pragma once
// Weapon: the component on a weapon's root. Contacts with the other fighter's body push it (at most
// once per hitRate seconds) with a random force between the owner's minimum and maximum hit force;
// a hard hit during a match briefly slows the game. Any contact or trigger entry also breaks the
// arena objects that can break. Nothing happens while the weapon is inactive (its owner is dead).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Character;

class Weapon : public eng::Component {
public:
    ENG_COMPONENT(Weapon)

    Weapon() = default;
    Weapon(const Weapon&);  // the compiler's, made where the referenced types are complete

    eng::Ref<eng::SplineComputer> splineComputer;  // not read here
    eng::Ref<eng::TubeGenerator> tubeGenerator;    // absent on ready-made weapons
    bool isActive = true;
    float hitRate = 1.0f;  // seconds between two accepted hits
    eng::Fresh<float> hitTime{0.0f};  // time left until the next hit is accepted

    ink::Character* Character() const { return character_.Get(); }
    void SetCharacter(ink::Character* character);
    // The owner's force skill (its idle force or bot force plus the drawing bonus).
    float MaxHitForce() const;
    // The fight settings' minimum for the owner's side.
    float MinHitForce() const;

    void Init(ink::Character* character);

    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;

    // Direction every push of this owner takes: the player pushes towards +z, the bot towards -z.
    static glm::vec3 PushDirection(bool ownerIsPlayer) { return {0.0f, 0.0f, ownerIsPlayer ? 1.0f : -1.0f}; }

private:
    void TryHit(eng::GameObject& touched, const eng::Collision& collision);
    static void TryBreak(eng::GameObject& touched);

    eng::Ref<ink::Character> character_;
};

}  // namespace ink
