#pragma once
// Character: one fighter — health, skills, the hit reaction and death. The
// ragdoll (Example) keeps it standing, CharacterMovement walks it; both live on
// the same object.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "src/core/Event.h"
#include "src/fighters/CharacterInitInfo.h"
#include "src/fighters/CharacterSkillsInfo.h"
#include "src/fighters/CharacterType.h"
#include "src/fighters/KillCause.h"
#include "engine/scene/Fresh.h"

namespace ink {

class CharacterMovement;
class CollisionManager;
class EffectSpawner;
class RagdollBalance;
using Example = RagdollBalance;
class Level;
class WeaponController;
class SkinReward;

class Character : public eng::Component {
public:
    ENG_COMPONENT(Character)

    Character() = default;
    Character(const Character&);  // the compiler's, made where the referenced types are complete

    Event<> OnHealthChanged;              // after every change of health
    Event<Character&> OnCharacterKilled;  // once, when the fighter dies

    eng::Ref<Example> example;  // set by Init
    CharacterType characterType = CharacterType::Player;
    eng::Ref<eng::GameObject> skinPoint;
    eng::Ref<ink::CollisionManager> collisionManager;
    eng::Ref<ink::CharacterMovement> characterMovement;
    eng::Ref<ink::WeaponController> weaponController;
    eng::Fresh<bool> isInactive{false};     // not used
    eng::Fresh<float> inactiveTimer{0.0f};  // seconds of stun left
    eng::Fresh<bool> isDeath{false};
    eng::Fresh<KillCause> killCause{KillCause::None};  // set once, by what killed it
    float currentHealth = 0.0f;
    eng::Fresh<float> startHealth{0.0f};
    eng::Fresh<int> winRoundCount{0};                // not used
    eng::Fresh<float> startSkillForce{0.0f};         // ForceModificator as applied, before any drawing bonus
    eng::Ref<eng::GameObject> lookPoint;  // the ragdoll's main body
    eng::Ref<EffectSpawner> upgradeEffect;  // the upgrade sparkle; none: no effect

    const CharacterInitInfo& InitInfo() const;
    const CharacterSkillsInfo& SkillsInfo() const { return skillsInfo_; }

    ink::CharacterMovement* CharacterMovement() const { return characterMovement.Get(); }
    virtual std::string CharacterName() const { return InitInfo().Name; }
    bool isPlayer() const { return characterType == CharacterType::Player; }
    eng::GameObject* LookPoint() const { return lookPoint.Get(); }
    float CurrentHealth() const { return currentHealth; }
    void SetCurrentHealth(float value);
    virtual glm::quat SpawnRotation() const;
    float StartHealth() const { return startHealth; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void Init(std::shared_ptr<const CharacterInitInfo> info);
    virtual void ApplySkills(const CharacterSkillsInfo& skillsInfo);
    // Replaces any earlier bonus: the force becomes startSkillForce +
    // additionalForce.
    virtual void AddSkillForce(float additionalForce);

    void AddHitForce(const glm::vec3& dir, float force, float timeInactive, bool disableFreeze);
    void Kill(KillCause cause = KillCause::Hazard) {
        if (!isDeath && killCause == KillCause::None) killCause = cause;
        SetCurrentHealth(CurrentHealth() - CurrentHealth());
    }
    void Hit(float force) { SetCurrentHealth(CurrentHealth() - force); }
    void BuffSpeed(float time, float speed);
    // Plays upgradeEffect on this fighter (an idle card bought).
    void PlayUpgradeEffect();
    // Wears this skin's model (a preview in the shop, or what Init was given), taking off the last one.
    void SetSkin(const SkinReward& skin);
    // Wears the player's used skin again (after a preview).
    void SetUsedSkin();
    const SkinReward* WornSkin() const { return wornSkin_; }
    const std::vector<eng::Ref<eng::GameObject>>& WornSkinPieces() const { return wornPieces_; }
    // For every fighter still standing when the match ends.
    void CharacterWin() { DisableCharacter(); }
    // No more walking: speed 0 and the movement body free on every axis.
    void DisableCharacter();

    // The level this fighter fights in (its parent); null for a fighter outside a
    // level.
    Level* CurrentLevel() const;

private:
    void Death();
    // The hand takes every new weapon of this fighter's side from its level.
    void SubscribeWeapons();
    void UnsubscribeWeapons();

    eng::Fresh<std::shared_ptr<const CharacterInitInfo>> initInfo_;
    eng::Fresh<CharacterSkillsInfo> skillsInfo_;
    eng::Fresh<eng::Ref<Level>> weaponsFrom_;
    eng::Fresh<const SkinReward*> wornSkin_{nullptr};  // owned by SkinsHandler for the run
    eng::Fresh<std::vector<eng::Ref<eng::GameObject>>> wornPieces_;
};

// Equal within a millionth of the larger magnitude (or a few float steps near
// zero), so that "health is zero" survives rounding.
bool Approximately(float a, float b);

}  // namespace ink
