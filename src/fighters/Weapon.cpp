/*
 * Turns contacts of an active weapon into pushes on fighters and damage to breakable objects. A
 * collision goes through both TryHit and TryBreak, a trigger entry through TryBreak alone. TryHit
 * applies the cooldown that Update counts down, draws a random force, may slow the game, and then
 * pushes the target and reports the hit to effects, listeners and sound.
 */
#include "src/fighters/Weapon.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "src/core/DelayManager.h"
#include "src/core/TimeManager.h"
#include "src/drawing/MatchContext.h"
#include "src/fighters/Character.h"
#include "src/fighters/CharacterCollision.h"
#include "src/fighters/IDamaged.h"
#include "src/fx/SoundManager.h"
#include "src/game/Accessibility.h"

namespace ink {

Weapon::Weapon(const Weapon&) = default;

float Weapon::MaxHitForce() const {
    // Inside this class the plain name Character means the accessor, so the type needs its
    // namespace.
    const ink::Character* owner = Character();
    return owner ? owner->SkillsInfo().ForceModificator : 0.0f;
}

float Weapon::MinHitForce() const {
    const FightSettings& fight = MatchContext::Settings().fightSettings;
    const ink::Character* owner = Character();
    // A weapon without an owner uses the enemy's minimum.
    return owner && owner->isPlayer() ? fight.playerMinHitForce : fight.enemyMinHitForce;
}

void Weapon::SetCharacter(ink::Character* character) {
    character_ = character;
}

void Weapon::Init(ink::Character* character) {
    isActive = true;
    character_ = character;
}

void Weapon::Update() {
    // The value keeps falling below zero; anything at or under zero means ready.
    hitTime -= eng::Time::deltaTime();
}

void Weapon::OnCollisionEnter(const eng::Collision& collision) {
    if (!isActive) return;
    eng::GameObject* touched = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
    if (!touched) return;
    TryHit(*touched, collision);
    // Breakables break on every contact, during the cooldown and from fighters' weapons alike.
    TryBreak(*touched);
}

void Weapon::OnTriggerEnter(eng::Collider& other) {
    if (!isActive) return;
    TryBreak(other.gameObject());
}

void Weapon::TryHit(eng::GameObject& touched, const eng::Collision& collision) {
    ink::Character* owner = Character();
    ink::Character* target = CharacterCollision::FindCharacter(touched);
    // The cooldown belongs to the weapon, not to each target, and a touch on its own fighter or on
    // scenery does not use it up.
    if (!target || target == owner || hitTime > 0.0f) return;
    hitTime = hitRate;

    const bool ownerIsPlayer = owner && owner->isPlayer();
    const glm::vec3 direction = PushDirection(ownerIsPlayer);
    const float force = eng::Random::Range(MinHitForce(), MaxHitForce());
    const FightSettings& fight = MatchContext::Settings().fightSettings;
    const bool hard = force > fight.hardHitForce;
    // Reduced motion keeps the time running as it is.
    if (hard && MatchContext::GameState() == GameStates::Match && !Accessibility::IsReducedMotion()) {
        TimeManager::SetTimeScale(fight.hardHitTimeScale);
        // The restore lives on the delay manager: the weapon may be replaced before it is due.
        DelayManager::Instance()->ExecuteInTimeUnscaled(fight.hardHitTimeScaleTime, [] {
            // After game over the time scale is left as it stands.
            if (MatchContext::GameState() != GameStates::GameOver) TimeManager::SetTimeScale(1.0f);
        });
    }
    target->AddHitForce(direction, force, 1.0f, false);
    // A collision may carry no contact points; the weapon's own position then marks the hit.
    const glm::vec3 point =
        collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    MatchContext::SpawnHitParticle(point);
    MatchContext::OnWeaponHit().Invoke(WeaponHit{point, force, hard});
    if (auto* sound = SoundManager::InstanceIfCreated()) sound->PlayHitSound();
    MatchContext::Vibrate();
}

void Weapon::TryBreak(eng::GameObject& touched) {
    if (auto* breakable = touched.GetComponent<IDamaged>()) breakable->TryDamage();
}

}  // namespace ink
