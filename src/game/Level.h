#pragma once
// Level: the match controller on the root of every level template. LevelManager
// clones the template and calls Initialize; from then on the level creates the
// fighters, runs the countdown and the fight, offers one revive and reports the
// result to GameManager.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "src/core/Event.h"
#include "src/drawing/gesture/GestureInfo.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/CurrencyType.h"
#include "src/fighters/CharacterInitInfo.h"
#include "src/fighters/CharacterSkillsInfo.h"
#include "src/fighters/EnemyInitInfo.h"
#include "src/game/CollectedValues.h"
#include "src/game/LevelInfo.h"
#include "src/game/LevelType.h"
#include "src/game/MatchStates.h"
#include "engine/scene/Fresh.h"

namespace ink {

class CameraFollow;
class SkinReward;
class Character;
class CharacterMovement;
class InputController;
class EnemyCharacter;
class PlayerCharacter;
class GameCanvas;
class Weapon;
class WeaponCreateModule;

class Level : public eng::Component {
public:
    ENG_COMPONENT(Level)

    Level() = default;
    Level(const Level&);  // the compiler's, made where the referenced types are complete
    void OnCloned() override;

    Event<Weapon*> NewWeaponCreatedEvent;        // the player's new weapon
    Event<Weapon*> NewEnemyWeaponCreatedEvent;   // each new bot weapon
    Event<eng::LineRenderer*> OnStoppedDrawing;  // the finished stroke's line, to be scored
    Event<float> OnCurrentLevelProgressChanged;  // progress along the arena, 0..1

    ink::LevelType levelType = ink::LevelType::Default;
    bool hasEnemy = true;
    bool canRevive = true;
    eng::Ref<ink::CameraFollow> cameraFollow;
    eng::Ref<ink::WeaponCreateModule> weaponCreateModule;
    std::string playerTemplate;  // resource paths of the fighter templates
    std::string enemyTemplate;
    eng::Ref<eng::GameObject> playerStartPoint, enemyStartPoint;
    eng::Ref<eng::GameObject> castlePlayerPoint,
        castleEnemyPoint;  // the two ends of the progress track
    float accuracyOfChangeProgress = 0.003f;
    // The balance simulator plays a player of a chosen skill: it replaces the grade of each drawing.
    std::function<float(float)> gradeOverride;

    // Read-only views.
    PlayerCharacter* Player() const { return player.Get(); }
    EnemyCharacter* Enemy() const { return enemy.Get(); }
    MatchStates MatchState() const { return matchState; }
    ink::LevelType LevelType() const { return levelType; }
    bool HasEnemy() const { return hasEnemy; }
    ink::CameraFollow* CameraFollow() const { return cameraFollow.Get(); }
    ink::WeaponCreateModule* WeaponCreateModule() const { return weaponCreateModule.Get(); }
    // The drag areas' input: one controller for the whole game, made on first
    // use.
    ink::InputController* InputController() const;
    const GestureInfo* CurrentGestureInfo() const { return hasGesture_ ? &currentGestureInfo_ : nullptr; }
    const EnemyInitInfo& CurrentEnemyInfo() const { return *currentEnemyInfo_; }
    const CharacterInitInfo& CurrentPlayerInfo() const { return *currentPlayerInfo_; }
    const CharacterSkillsInfo& CurrentPlayerSkillInfo() const { return currentPlayerSkillInfo_; }
    const CharacterSkillsInfo& CurrentEnemySkillInfo() const { return currentEnemySkillInfo_; }
    const LevelInfo& CurrentLevelInfo() const { return currentLevelInfo; }
    bool IsPlayerRevived() const { return isPlayerRevived; }
    float TimeToUpdateBotWeapon() const { return timeToUpdateBotWeapon; }
    const std::map<CurrencyType, int>& CollectedCurrencies() const { return collectedCurrencies; }

    // The name of the level's template (analytics and self-play report it).
    std::string LevelName() const;
    // Real seconds since the match started, rounded to whole seconds.
    float PlayTime() const;
    float PlayerPoint() const;  // z of the player's look point
    virtual float EnemyPoint() const;
    float CurrentLevelProgress() const { return currentLevelProgress; }
    // Stores and announces a change bigger than accuracyOfChangeProgress, clamped
    // to 0..1.
    void SetCurrentLevelProgress(float progress);

    void Initialize(const LevelInfo& info);
    virtual void StartMatch();
    void ChangeMatchState(MatchStates state);
    const GestureInfo* GetPreset();
    void ApplyDrawWeapon(float score);
    void DeactivateWeaponCreateModule();
    CollectedValues GetCollectedValues() const;
    void CollectCurrency(const CurrencyRewardInfo& info);
    void PlayPlayerUpgradeEffect();
    void SwitchDirections();
    void RefreshCameraFollow();
    virtual void FinishLevel(bool isWin);
    virtual void FinishMatch() {}

    // The weapon create module's answer to ApplyDrawWeapon.
    void GetWeapon(Weapon* weapon);
    void RefreshEnemyWeapon(float accuracy);
    void RefreshEnemyWeapon();
    void CalculateLevelProgress();

    // The drawing panel's start and end of a stroke.
    void OnStartDraw();
    void OnDraw() {}
    void OnStopDraw();
    // The revive popup's answer; only the answer to the offer still open counts.
    void ReviveAnswer(bool isSuccess);
    bool IsReviveOffered() const { return reviveOffered_; }
    // The fight itself is on: the match under way, no revive offered, both fighters standing.
    bool IsFightOn() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void CreatePlayer(const glm::vec3& position);
    void CreateEnemy(const glm::vec3& position);
    void StartFight();

    eng::Fresh<eng::Ref<PlayerCharacter>> player;
    eng::Fresh<eng::Ref<EnemyCharacter>> enemy;
    eng::Fresh<float> timeToUpdateBotWeapon{0.0f};
    eng::Fresh<MatchStates> matchState{MatchStates::None};
    eng::Fresh<LevelInfo> currentLevelInfo;
    eng::Fresh<bool> isPlayerRevived{false};
    eng::Fresh<float> currentLevelProgress{0.0f};
    eng::Fresh<float> fullLevelProgressDistance{0.0f};
    eng::Fresh<float> levelStartTime{0.0f};
    eng::Fresh<std::vector<GestureInfo>> patternsPresetsWork;
    eng::Fresh<std::vector<GestureInfo>> patternsPresetsTemp;
    eng::Fresh<std::map<CurrencyType, int>> collectedCurrencies;

private:
    Character* CreateCharacter(const std::string& templatePath,
                               std::shared_ptr<const CharacterInitInfo> initInfo,
                               const CharacterSkillsInfo& skillInfo, Character* previous,
                               const glm::vec3& position);
    void RefreshPlayerSkills();
    // The player's used skin as the handler shares it; none before skins are loaded.
    static std::shared_ptr<SkinReward> UsedSkin();
    void OnCharacterKilled(Character& character);
    void OfferRevive();
    void ActivateFireEffect(bool active);
    void ActivateWeaponCreateModule();
    ink::GameCanvas* GameCanvas() const;
    void SubscribeDrawer();
    void SubscribeDragAreas();
    void UnsubscribeDragAreas();
    std::vector<ink::CharacterMovement*> FighterMovements() const;
    void PreventPassingThrough();
    eng::Routine PreMatchRoutine(int count);
    glm::vec3 StartPosition(const eng::Ref<eng::GameObject>& point) const;

    eng::Fresh<std::shared_ptr<CharacterInitInfo>> currentPlayerInfo_{std::make_shared<CharacterInitInfo>()};
    eng::Fresh<std::shared_ptr<EnemyInitInfo>> currentEnemyInfo_{std::make_shared<EnemyInitInfo>()};
    eng::Fresh<CharacterSkillsInfo> currentPlayerSkillInfo_;
    eng::Fresh<CharacterSkillsInfo> currentEnemySkillInfo_;
    eng::Fresh<GestureInfo> currentGestureInfo_;
    eng::Fresh<bool> hasGesture_{false};
    eng::Fresh<bool> reviveOffered_{false};
    eng::Fresh<bool> drawerSubscribed_{false};
    eng::Fresh<std::uint64_t> playerKilledSubscription_{0};
    eng::Fresh<std::uint64_t> enemyKilledSubscription_{0};
};

}  // namespace ink
