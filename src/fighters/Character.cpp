/*
 * Runs a fighter from set-up to death. Init stores the info, links hand, ragdoll and movement,
 * sets the health and puts on the skin. Damage passes through SetCurrentHealth, which clamps it
 * and calls Death once it reaches zero; Death shuts the fighter's parts down before telling its
 * listeners. Update picks the walking speed each frame from skill, buff and stun, then drives the
 * movement itself through CustomUpdate.
 */
#include "src/fighters/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/CollisionManager.h"
#include "src/fighters/Example.h"
#include "src/fx/EffectSpawner.h"
#include "src/fighters/WeaponController.h"
#include "src/game/Level.h"
#include "src/skins/SkinModel.h"
#include "src/skins/SkinsHandler.h"

namespace ink {

namespace {
// Desktop debug keys (the window reports SDL key codes).
constexpr int kKeyQ = 'q';
constexpr int kKeyLeftShift = 0x400000E1;

// One shared default, so InitInfo can return a reference even before Init has run.
const CharacterInitInfo& EmptyInitInfo() {
    static const CharacterInitInfo empty;
    return empty;
}
}  // namespace

Character::Character(const Character&) = default;

bool Approximately(float a, float b) {
    // At 100 the tolerance is 0.0001. Against exactly 0 the relative part is always smaller than
    // the gap, so only the tiny fixed floor can make the two equal.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

void Character::PlayUpgradeEffect() {
    if (auto* spawner = upgradeEffect.Get()) spawner->Spawn();
}

const CharacterInitInfo& Character::InitInfo() const {
    return initInfo_ ? *initInfo_ : EmptyInitInfo();
}

glm::quat Character::SpawnRotation() const {
    return glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f)));
}

Level* Character::CurrentLevel() const {
    return gameObject().GetComponentInParent<Level>();
}

void Character::Awake() {
    // The movement reads whose body it drives from its fighter.
    if (auto* movement = characterMovement.Get()) movement->isPlayer = isPlayer();
}

void Character::OnEnable() {
    if (initInfo_) SubscribeWeapons();
}

void Character::OnDisable() {
    UnsubscribeWeapons();
}

void Character::SubscribeWeapons() {
    auto* hand = weaponController.Get();
    Level* level = CurrentLevel();
    // Both OnEnable and Init come here, in either order; the weaponsFrom_ test keeps a second call
    // for the same level from subscribing twice.
    if (!hand || !level || !isActiveAndEnabled() || weaponsFrom_.Get() == level) return;
    UnsubscribeWeapons();
    weaponsFrom_ = level;
    auto& event = isPlayer() ? level->NewWeaponCreatedEvent : level->NewEnemyWeaponCreatedEvent;
    // The handler holds a Ref and looks the hand up at each event, so a hand that has gone is
    // skipped.
    eng::Ref<WeaponController> ref(hand);
    event.Subscribe(static_cast<const void*>(this), [ref](Weapon* weapon) {
        if (auto* h = ref.Get()) h->SetWeapon(weapon);
    });
}

void Character::UnsubscribeWeapons() {
    if (Level* level = weaponsFrom_.Get()) {
        // Clearing both events spares remembering which side was subscribed.
        level->NewWeaponCreatedEvent.Unsubscribe(static_cast<const void*>(this));
        level->NewEnemyWeaponCreatedEvent.Unsubscribe(static_cast<const void*>(this));
    }
    weaponsFrom_ = nullptr;
}

void Character::Init(std::shared_ptr<const CharacterInitInfo> info) {
    if (!info) info = std::make_shared<CharacterInitInfo>();
    // The name label is drawn by the screens; it is set up here once it exists.
    initInfo_ = std::move(info);
    example = GetComponent<Example>();
    if (auto* hand = weaponController.Get()) hand->Init(this);
    if (auto* manager = collisionManager.Get()) manager->character = this;

    startHealth = initInfo_->StartHealth;
    SetCurrentHealth(startHealth);

    // OnEnable skips this while there is no info, so a fighter enabled before Init gets its
    // weapons from here.
    SubscribeWeapons();
    if (auto* movement = characterMovement.Get()) {
        movement->isPlayer = isPlayer();
        movement->SetDirection(isPlayer() ? 1 : -1);
    }
    if (initInfo_->Skin) SetSkin(*initInfo_->Skin);

    if (auto* ragdoll = example.Get(); ragdoll && !ragdoll->JointParts.empty() && ragdoll->JointParts[0])
        lookPoint = &ragdoll->JointParts[0]->gameObject();
}

void Character::SetSkin(const SkinReward& skin) {
    // The old pieces come off first, otherwise the models would pile up. Only the skin's address
    // is kept, so the reward must outlive its wearing.
    DetachSkin(wornPieces_);
    wornPieces_ = AttachSkin(gameObject(), skin.GetSkinGameData().skinTemplate);
    wornSkin_ = &skin;
}

void Character::SetUsedSkin() {
    SkinsHandler* skins = SkinsHandler::InstanceIfCreated();
    // With no handler or no used skin, the fighter keeps what it wears.
    if (SkinReward* used = skins ? skins->currentUsedSkin() : nullptr) SetSkin(*used);
}

void Character::ApplySkills(const CharacterSkillsInfo& skillsInfo) {
    skillsInfo_ = skillsInfo;
    startSkillForce = skillsInfo.ForceModificator;
    // The movement's base speed is this fighter's speed skill.
    if (auto* movement = characterMovement.Get()) movement->baseSpeed = skillsInfo.SpeedModificator;
}

void Character::AddSkillForce(float additionalForce) {
    // Built from the stored base, so bonuses do not add up: base 10 with 3 and later 5 gives 15,
    // not 18.
    skillsInfo_.ForceModificator = startSkillForce + additionalForce;
}

void Character::SetCurrentHealth(float value) {
    if (Approximately(value, currentHealth)) return;
    value = std::clamp(value, 0.0f, std::numeric_limits<float>::max());
    // A hit on a body already at zero clamps back to zero: that is no change, and
    // no second death.
    if (value == currentHealth) return;
    // Stored before the calls below, so listeners read the new value. From 30, a hit of 50 gives
    // -20, clamped to 0: Death runs first, then OnHealthChanged, whose listeners already see
    // isDeath set.
    currentHealth = value;
    if (Approximately(value, 0.0f)) Death();
    OnHealthChanged.Invoke();
}

void Character::Death() {
    if (isDeath) return;
    // Set before anything else, so a listener that hits or kills this fighter again cannot
    // re-enter.
    isDeath = true;
    if (auto* hand = weaponController.Get()) hand->Deactivate();
    if (auto* ragdoll = example.Get()) {
        ragdoll->StopHandRotation();
        ragdoll->SetEnabled(false);
    }
    DisableCharacter();
    OnCharacterKilled.Invoke(*this);
}

void Character::DisableCharacter() {
    auto* movement = characterMovement.Get();
    if (!movement) return;
    movement->speed = 0.0f;
    if (auto* body = movement->MoveableRB()) body->SetConstraints(eng::RigidbodyConstraints::None);
}

void Character::AddHitForce(const glm::vec3& dir, float force, float timeInactive, bool disableFreeze) {
    auto* movement = characterMovement.Get();
    if (disableFreeze && movement)
        if (auto* body = movement->MoveableRB()) body->SetConstraints(eng::RigidbodyConstraints::None);
    if (auto* ragdoll = example.Get()) ragdoll->AddHitForce(dir, force);
    // The new stun replaces what is left instead of adding to it: 2 seconds left and a hit of 0.5
    // leaves 0.5.
    inactiveTimer = timeInactive;
    if (movement) movement->speed = 0.0f;
}

void Character::BuffSpeed(float time, float speed) {
    if (auto* movement = characterMovement.Get()) movement->BuffSpeed(time, speed);
}

void Character::Update() {
    inactiveTimer -= eng::Time::deltaTime();
    auto* movement = characterMovement.Get();
    if (movement) {
        const Level* level = CurrentLevel();
        // Outside a match the speed is left as it was last set.
        if (level && level->MatchState() == MatchStates::Match)
            movement->speed = movement->isBuffSpeed ? movement->buffSpeed : skillsInfo_.SpeedModificator;
        // Comes after the choice above, so a stun beats a speed buff.
        if (inactiveTimer > 0.0f) movement->speed = 0.0f;
        // In a match the speed is assigned again even after death, so this check is what keeps a
        // dead fighter from being driven.
        if (!isDeath) movement->CustomUpdate();
    }

    if (eng::Input::GetKeyDown(kKeyQ)) {
        const bool shift = eng::Input::GetKey(kKeyLeftShift);
        // Every fighter runs this, so each checks its side: Q alone pushes the non-players along
        // +z, with left shift the player along -z.
        if (!shift && !isPlayer()) AddHitForce({0.0f, 0.0f, 1.0f}, 1000.0f, 0.0f, false);
        if (shift && isPlayer()) AddHitForce({0.0f, 0.0f, -1.0f}, 1000.0f, 0.0f, false);
    }
}

}  // namespace ink
