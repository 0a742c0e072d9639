// A level, in sections:
//   reading it      LevelName, PlayTime, the fighters' points and progress, StartPosition
//   setting it up   Initialize, UsedSkin, RefreshPlayerSkills, StartMatch, CreateCharacter/Player/Enemy
//   drawing         the weapon-create module, the drawer and drag areas, OnStartDraw, PreMatchRoutine,
//                   OnStopDraw, StartFight, ApplyDrawWeapon, the presets and the enemy's weapon
//   the fight       Update, PreventPassingThrough, CalculateLevelProgress, OnCharacterKilled
//   the end         OfferRevive, ReviveAnswer, FinishLevel, collected values, SwitchDirections
//   enabling        RefreshCameraFollow, OnEnable, OnDisable
#include "src/game/Level.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "src/core/DelayManager.h"
#include "src/daily/DailyMissionManager.h"
#include "src/drawing/InputController.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/fighters/BotSettings.h"
#include "src/fighters/CameraFollow.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/CharactersSettings.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/Example.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/fighters/Weapon.h"
#include "src/fighters/WeaponController.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/game/PlayerSkills.h"
#include "src/game/StatisticsManager.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UiManager.h"
#include "src/ui/WaitPopup.h"
#include "src/ui/results/RevivePopup.h"
#include "src/ui/results/RevivePopupShowInfo.h"

namespace ink {

namespace {
// Three counts of half a second make the 1.5 seconds that PreMatchRoutine waits before the fight.
constexpr int kPreMatchCount = 3;
constexpr float kPreMatchStepSeconds = 0.5f;
}  // namespace

Level::Level(const Level&) = default;

void Level::OnCloned() {
    // The match state belongs to the original; the copy gets empty fighter infos of its own.
    currentPlayerInfo_ = std::make_shared<CharacterInitInfo>();
    currentEnemyInfo_ = std::make_shared<EnemyInitInfo>();
}

ink::InputController* Level::InputController() const {
    return InputController::Instance();
}

std::string Level::LevelName() const {
    // Templates are registered by path and their builders name the root after the
    // last part.
    const std::string& path = currentLevelInfo.LevelTemplate;
    // "Levels/Forest/Level1" gives "Level1"; a path without a slash is returned whole.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Measured on the real-time clock, so the slow motion of drawing or of the match's end does not
// distort it. The start is set by StartMatch, which leaves the time spent in the menu out. The
// result is whole seconds: 12.4 gives 12.
float Level::PlayTime() const {
    return std::round(eng::Time::realtimeSinceStartup() - levelStartTime);
}

float Level::PlayerPoint() const {
    const Character* fighter = player.Get();
    if (!fighter) return 0.0f;
    // The look point is preferred to the root as the fighter's position; the root stands in when a
    // fighter has none.
    const eng::GameObject* look = fighter->LookPoint();
    return (look ? look->transform() : fighter->transform()).position().z;
}

float Level::EnemyPoint() const {
    const Character* fighter = enemy.Get();
    if (!fighter) return 0.0f;
    const eng::GameObject* look = fighter->LookPoint();
    return (look ? look->transform() : fighter->transform()).position().z;
}

void Level::SetCurrentLevelProgress(float progress) {
    // Steps no larger than accuracyOfChangeProgress are dropped, so listeners are not called for
    // tiny movements. The negated comparison also drops NaN, which a plain "<=" test would let
    // through to the clamp and the listeners.
    if (!(std::fabs(currentLevelProgress - progress) > accuracyOfChangeProgress)) return;
    currentLevelProgress = std::clamp(progress, 0.0f, 1.0f);
    OnCurrentLevelProgressChanged.Invoke(currentLevelProgress);
}

glm::vec3 Level::StartPosition(const eng::Ref<eng::GameObject>& point) const {
    return point ? point->transform().position() : transform().position();
}

// Builds the player's side only; the enemy waits for StartMatch. The info and the skills have to
// be filled before CreatePlayer, because it hands both to the new fighter.
void Level::Initialize(const LevelInfo& info) {
    currentLevelInfo = info;
    const GameManager* game = GameManager::Instance();
    currentPlayerInfo_ = std::make_shared<CharacterInitInfo>();
    currentPlayerInfo_->StartHealth = static_cast<float>(game->gameSettings.charactersStartHealth);
    currentPlayerInfo_->Name = StatisticsManager::Instance().PlayerName();
    currentPlayerInfo_->Skin = UsedSkin();
    RefreshPlayerSkills();
    CreatePlayer(StartPosition(playerStartPoint));
    // A level that does not allow a revive starts as if it had been used up, so OnCharacterKilled
    // needs one test and goes straight to FinishLevel.
    isPlayerRevived = !canRevive;
    // The track is the distance between the castles along z: points at -10 and 40 give 50. A
    // length of 0 makes CalculateLevelProgress return early, which also keeps it from dividing by
    // zero.
    fullLevelProgressDistance = castlePlayerPoint && castleEnemyPoint
                                    ? std::fabs(castlePlayerPoint->transform().position().z -
                                                castleEnemyPoint->transform().position().z)
                                    : 0.0f;
    if (fullLevelProgressDistance <= 0.0f)
        eng::Log::Warning("level {} has no progress track (its castle points coincide or are missing)",
                          LevelName());
    // The index that ChangePlayerColor returns is stored back, so the next level's call starts
    // from the colour chosen here.
    auto& statistics = StatisticsManager::Instance();
    if (auto settings = game->CharactersSettings())
        statistics.SetCurrentPlayerColorIndex(
            settings->ChangePlayerColor(statistics.CurrentPlayerColorIndex()));
}

std::shared_ptr<SkinReward> Level::UsedSkin() {
    SkinsHandler* skins = SkinsHandler::InstanceIfCreated();
    SkinReward* used = skins ? skins->currentUsedSkin() : nullptr;
    // The handler gives the used skin as a raw pointer; looking it up again by id yields a pointer
    // that can share ownership with the fighter's info. No handler or no used skin gives null.
    return used ? skins->GetSkinById(used->Id()) : nullptr;
}

void Level::RefreshPlayerSkills() {
    // Starting from a fresh struct puts the fields not set below back to their defaults. Both
    // Initialize and StartMatch call this, since skill levels may change while the built level
    // waits behind the menu.
    currentPlayerSkillInfo_ = CharacterSkillsInfo{};
    currentPlayerSkillInfo_.ForceModificator =
        PlayerSkills::Modificator(IdleCardTypes::Force, PlayerSkills::Level(IdleCardTypes::Force));
    currentPlayerSkillInfo_.SpeedModificator =
        PlayerSkills::Modificator(IdleCardTypes::Speed, PlayerSkills::Level(IdleCardTypes::Speed));
}

// Prepares the match but does not start the fight: that follows from the first stroke, through
// OnStartDraw and PreMatchRoutine. The player already exists from Initialize, so its skills are
// applied again here, while the enemy is created from scratch.
void Level::StartMatch() {
    levelStartTime = eng::Time::realtimeSinceStartup();
    RefreshPlayerSkills();
    if (auto* fighter = player.Get()) fighter->ApplySkills(currentPlayerSkillInfo_);
    // The shop may have changed the used skin since the level was built; a revive wears this one.
    if (currentPlayerInfo_) currentPlayerInfo_->Skin = UsedSkin();
    ScreensManager::Instance()->HidePopup<WaitPopup>();
    ActivateWeaponCreateModule();
    // A level without an enemy stops here, with the player able to draw but no bot, bot weapon or
    // first progress value.
    if (!hasEnemy) return;

    const GameManager* game = GameManager::Instance();
    auto bots = game->BotSettings();
    const BotInfo* found = bots ? bots->GetBotInfo(currentLevelInfo.BotType) : nullptr;
    if (!found) eng::Log::Error("level {}: no bot settings for its bot type", LevelName());
    // Missing bot settings do not stop the match: the enemy is then built from BotInfo's defaults,
    // without a name or flag if the settings asset itself is absent.
    const BotInfo botInfo = found ? *found : BotInfo{};
    if (auto settings = game->CharactersSettings()) settings->SetEnemyColor(currentLevelInfo.EnemyColor);

    currentEnemyInfo_ = std::make_shared<EnemyInitInfo>();
    currentEnemyInfo_->BotInfo = botInfo;
    currentEnemyInfo_->StartHealth = static_cast<float>(game->gameSettings.charactersStartHealth);
    if (bots) {
        currentEnemyInfo_->FlagSprite = bots->GetRandomCountry();
        currentEnemyInfo_->Name = bots->GetRandomName();
    }
    // The empty list is ruled out first because there would be no index to pick from it.
    if (SkinsHandler* skins = SkinsHandler::InstanceIfCreated(); skins && !skins->AllSkins().empty()) {
        const auto& all = skins->AllSkins();
        currentEnemyInfo_->Skin =
            all[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(all.size())))];
    }

    currentEnemySkillInfo_ = CharacterSkillsInfo{};
    currentEnemySkillInfo_.ForceModificator = eng::Random::Range(botInfo.botMinForce, botInfo.botMaxForce);
    // The bot's speed follows the player's upgrades. The cast cuts the fraction off: a coefficient
    // of 0.5 and a player level of 5 give 2.5, so the bot uses level 2.
    const int speedLevel = static_cast<int>(botInfo.botLevelCoefficientSpeed *
                                            static_cast<float>(PlayerSkills::Level(IdleCardTypes::Speed)));
    currentEnemySkillInfo_.SpeedModificator = PlayerSkills::Modificator(IdleCardTypes::Speed, speedLevel);

    // The enemy must exist before the next steps, which give it force and a weapon. One accuracy
    // serves both, so a stronger bot also gets the better-graded weapon: 0.5 with a maximum of
    // 2000 adds a force of 1000.
    CreateEnemy(StartPosition(enemyStartPoint));
    const float accuracy = eng::Random::Range(botInfo.minDrawAccuracy, botInfo.maxDrawAccuracy);
    if (auto* bot = enemy.Get())
        bot->AddSkillForce(accuracy * game->gameSettings.perfectWeaponMaxAdditionalForce);
    RefreshEnemyWeapon(accuracy);
    // Update computes progress only during the fight, so this call supplies the value shown while
    // the player is still drawing.
    CalculateLevelProgress();
}

// Replaces a fighter or makes the first one. The previous fighter is removed before the template
// is tried, so a failure returns null and leaves that side empty; CreatePlayer and CreateEnemy
// store the null in their references.
Character* Level::CreateCharacter(const std::string& templatePath,
                                  std::shared_ptr<const CharacterInitInfo> initInfo,
                                  const CharacterSkillsInfo& skillInfo, Character* previous,
                                  const glm::vec3& position) {
    if (previous) {
        // The listener goes first, so that nothing the old fighter still raises on its way out can
        // end the match for its successor.
        previous->OnCharacterKilled.Unsubscribe(static_cast<const void*>(this));
        gameObject().scene().Destroy(&previous->gameObject());
    }
    eng::GameObject* object = nullptr;
    Character* fighter = nullptr;
    {
        // Placed before it wakes, so its bodies start at the start point.
        eng::Scene::BuildScope scope(gameObject().scene());
        object = eng::Resources::Instantiate(templatePath, &transform());
        if (!object) {
            eng::Log::Error("level {}: there is no fighter template {}", LevelName(), templatePath);
            return nullptr;
        }
        fighter = object->GetComponent<Character>();
        object->transform().SetPositionAndRotation(
            position, fighter ? fighter->SpawnRotation() : glm::quat(1, 0, 0, 0));
    }
    if (!fighter) {
        eng::Log::Error("level {}: fighter template {} has no Character", LevelName(), templatePath);
        return nullptr;
    }
    fighter->Init(std::move(initInfo));
    fighter->ApplySkills(skillInfo);
    // Subscribed with the level as key, which is what the removal above looks for when this
    // fighter is replaced in turn.
    fighter->OnCharacterKilled.Subscribe(static_cast<const void*>(this),
                                         [this](Character& killed) { OnCharacterKilled(killed); });
    return fighter;
}

void Level::CreatePlayer(const glm::vec3& position) {
    Character* created =
        CreateCharacter(playerTemplate, currentPlayerInfo_, currentPlayerSkillInfo_, player.Get(), position);
    // A null result passes through the cast as null, so this one line covers both a failed
    // creation and a fighter of the wrong class. The test below logs the second case alone, as
    // CreateCharacter has already logged the first.
    player = dynamic_cast<PlayerCharacter*>(created);
    if (created && !player)
        eng::Log::Error("level {}: fighter template {} is not a player", LevelName(), playerTemplate);
    // The camera may still be following the look point of a fighter that was just replaced, so it
    // is given the new one at once.
    if (auto* camera = cameraFollow.Get(); camera && player)
        camera->UpdateTarget(player->LookPoint() ? player->LookPoint() : &player->gameObject());
}

void Level::CreateEnemy(const glm::vec3& position) {
    Character* created =
        CreateCharacter(enemyTemplate, currentEnemyInfo_, currentEnemySkillInfo_, enemy.Get(), position);
    enemy = dynamic_cast<EnemyCharacter*>(created);
    if (created && !enemy)
        eng::Log::Error("level {}: fighter template {} is not a bot", LevelName(), enemyTemplate);
    // From the drawing on, the match camera frames both fighters (above the drawing panel).
    if (auto* camera = cameraFollow.Get(); camera && enemy)
        camera->secondTarget = enemy->LookPoint() ? enemy->LookPoint() : &enemy->gameObject();
}

void Level::ChangeMatchState(MatchStates state) {
    matchState = state;
    // Entering WaitDraw is the moment the drawer's events begin to matter, as OnStartDraw ignores
    // strokes in other states.
    if (state == MatchStates::WaitDraw) SubscribeDrawer();
}

void Level::ActivateWeaponCreateModule() {
    auto* module = weaponCreateModule.Get();
    if (!module) {
        eng::Log::Error("level {} has no weapon create module: the player cannot draw a weapon", LevelName());
        return;
    }
    // The callback leads the player's weapon from the module to GetWeapon, which passes it on
    // through NewWeaponCreatedEvent.
    module->Activate(this, [this](Weapon* weapon) { GetWeapon(weapon); });
    if (auto* canvas = GameCanvas()) canvas->SetActiveWeaponCreateModule(true, false);
}

ink::GameCanvas* Level::GameCanvas() const {
    auto* screens = ScreensManager::InstanceIfCreated();
    return screens ? screens->GetScreen<ink::GameCanvas>() : nullptr;
}

void Level::SubscribeDrawer() {
    // Once per level: the drawer's listeners are never removed, and they go with
    // the level.
    auto* module = weaponCreateModule.Get();
    // The flag is set only once a module is found, so a call made without one does not use up the
    // single subscription.
    if (drawerSubscribed_ || !module) return;
    drawerSubscribed_ = true;
    module->SubscrideOnDrawerEvents([this] { OnStartDraw(); }, [this] { OnDraw(); },
                                    [this] { OnStopDraw(); });
}

void Level::SubscribeDragAreas() {
    // Until the fighters' movement listens to the input controller itself, the
    // level hands it the drags: the same calls the movement's own drag handlers
    // will get.
    auto* input = InputController();
    if (!input) return;
    input->OnDraggingStart.Subscribe(static_cast<const void*>(this), [this](DragType type) {
        for (auto* movement : FighterMovements()) movement->OnDraggingStart(type);
    });
    input->OnDraggingEnd.Subscribe(static_cast<const void*>(this), [this](DragType) {
        for (auto* movement : FighterMovements()) movement->OnDraggingEnd();
    });
}

// The handlers capture this level, so they must be gone before it is. InstanceIfCreated keeps a
// level that is disabled during shutdown from creating the controller again just to unsubscribe.
void Level::UnsubscribeDragAreas() {
    auto* input = InputController::InstanceIfCreated();
    if (!input) return;
    input->OnDraggingStart.Unsubscribe(static_cast<const void*>(this));
    input->OnDraggingEnd.Unsubscribe(static_cast<const void*>(this));
}

// Collected anew for every drag event instead of being stored, because a revive replaces both
// fighters and a kept pointer would outlive its movement.
std::vector<CharacterMovement*> Level::FighterMovements() const {
    std::vector<CharacterMovement*> movements;
    for (Character* fighter : {static_cast<Character*>(player.Get()), static_cast<Character*>(enemy.Get())})
        if (auto* movement = fighter ? fighter->CharacterMovement() : nullptr) movements.push_back(movement);
    return movements;
}

void Level::OnStartDraw() {
    // PreMatchRoutine moves the state on from WaitDraw, so later strokes do not start a second
    // countdown.
    if (matchState != MatchStates::WaitDraw) return;
    if (auto* canvas = GameCanvas()) canvas->SetActiveTutorDraw(false);
    StartRoutine(PreMatchRoutine(kPreMatchCount));
}

// The wait is tied to the start of the stroke, not to its end: the fight begins after count times
// half a second even if the player is still drawing.
eng::Routine Level::PreMatchRoutine(int count) {
    matchState = MatchStates::PreMatch;
    if (auto* ui = UiManager::InstanceIfCreated()) ui->PrematchStarted(count);
    co_await eng::WaitSeconds{static_cast<float>(count) * kPreMatchStepSeconds};
    StartFight();
}

namespace {
// A tap, or a press held without moving: nothing to grade and nothing to build.
bool IsEmptyStroke(const eng::LineRenderer* line) {
    if (!line || line->positionCount() == 0) return true;
    const glm::vec3 first = line->GetPosition(0);
    // One differing point makes it a stroke, and the comparison is exact. A line with a single
    // point skips the loop and counts as empty.
    for (int i = 1; i < line->positionCount(); ++i)
        if (line->GetPosition(i) != first) return false;
    return true;
}
}  // namespace

void Level::OnStopDraw() {
    eng::LineRenderer* line = weaponCreateModule ? weaponCreateModule->DrawedWeapon() : nullptr;
    // An empty stroke is not graded: the panel stays open and the fighter keeps
    // its weapon.
    if (IsEmptyStroke(line)) return;
    // An empty tap is not a drawn weapon, so it is counted only past that test.
    DailyMissionManager::Instance()->AddValueToMission(DailyMissionType::DrawWeapons, 1);
    // The level does not grade the line itself; listeners receive it, and the score comes in
    // through ApplyDrawWeapon.
    OnStoppedDrawing.Invoke(line);
}

// Reached from the countdown and again after a revive, whose newly built fighters have not been
// set moving. A side without a fighter, ragdoll or movement is skipped, so a level without an
// enemy works too.
void Level::StartFight() {
    matchState = MatchStates::Match;
    auto start = [](Character* fighter) {
        if (!fighter) return;
        if (auto* ragdoll = fighter->example.Get()) ragdoll->StartHandRotation();
        if (auto* movement = fighter->CharacterMovement()) movement->StartMove();
    };
    start(enemy.Get());
    start(player.Get());
}

void Level::ActivateFireEffect(bool active) {
    if (auto* camera = cameraFollow.Get())
        if (auto* fire = camera->FireRoot()) fire->SetActive(active);
}

// The override is applied first, so the fire, the force and the weapon all follow the same final
// score. With a maximum of 2000, a score of 0.8 hands over a force of 1600; a score equal to the
// perfect threshold already lights the fire.
void Level::ApplyDrawWeapon(float score) {
    if (gradeOverride) score = gradeOverride(score);
    const GameManager* game = GameManager::Instance();
    ActivateFireEffect(score >= game->gameSettings.perfectWeaponPercent);
    if (auto* fighter = player.Get())
        fighter->AddSkillForce(game->gameSettings.perfectWeaponMaxAdditionalForce * score);
    auto* module = weaponCreateModule.Get();
    if (!module) return;
    const GestureInfo* gesture = CurrentGestureInfo();
    // Without a current gesture the module is still called, with an empty choice, and decides what
    // the player gets.
    module->GetPlayerWeapon(gesture ? gesture->GetWeapon(score, game->gameSettings.perfectWeaponPercent)
                                    : std::nullopt);
}

void Level::GetWeapon(Weapon* weapon) {
    NewWeaponCreatedEvent.Invoke(weapon);
}

// Draws the next template while holding recent ones back. With A, B, C, D and a lock size of 2,
// drawing A and B leaves C and D in the pool; drawing C makes three held back, so A returns and
// the pool becomes D, A.
const GestureInfo* Level::GetPreset() {
    const GameManager* game = GameManager::Instance();
    // This fills the pool for the first draw and again when it runs dry, which happens when the
    // lock size is at least the number of templates.
    if (patternsPresetsWork.empty()) patternsPresetsWork = game->PatternsPresets();
    if (patternsPresetsWork.empty()) {
        eng::Log::Error("level {}: there are no weapon templates to draw", LevelName());
        return nullptr;
    }
    const LevelManager* levels = LevelManager::Instance();
    const bool tutorial =
        levels && levels->LocationSettings() && levels->LocationSettings()->IsTutorialSequence();
    // The first draw of a tutorial sequence is fixed to the first template, so the authored order
    // decides what a new player meets first; later draws are random.
    const int index = tutorial && patternsPresetsTemp.empty()
                          ? 0
                          : eng::Random::Range(0, static_cast<int>(patternsPresetsWork.size()));
    // Copied before the erase below destroys the element. The returned pointer refers to this
    // member, so its content changes with the next call.
    currentGestureInfo_ = patternsPresetsWork[static_cast<std::size_t>(index)];
    hasGesture_ = true;
    patternsPresetsTemp.push_back(currentGestureInfo_);
    patternsPresetsWork.erase(patternsPresetsWork.begin() + index);
    if (static_cast<int>(patternsPresetsTemp.size()) > game->DrawPresetsLockedArraySize()) {
        patternsPresetsWork.push_back(patternsPresetsTemp.front());
        patternsPresetsTemp.erase(patternsPresetsTemp.begin());
    }
    return &currentGestureInfo_;
}

void Level::RefreshEnemyWeapon(float accuracy) {
    const GameManager* game = GameManager::Instance();
    // The timer is reset before the early returns. If it came after them, a bot that cannot get a
    // weapon would make Update try again on each frame instead of once per interval.
    timeToUpdateBotWeapon = game->gameSettings.fightSettings.enemyUpdateWeaponTime;
    if (NewEnemyWeaponCreatedEvent.empty()) return;
    const EnemyCharacter* bot = enemy.Get();
    auto* module = weaponCreateModule.Get();
    const auto& presets = game->PatternsPresets();
    if (!bot || !module || presets.empty()) return;
    // The bot picks from the full list and bypasses GetPreset, so its weapons neither follow nor
    // disturb the player's held-back templates.
    const GestureInfo& preset =
        presets[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(presets.size())))];
    Weapon* weapon =
        module->GetWeaponForEnemy(preset.GetWeapon(accuracy, game->gameSettings.perfectWeaponPercent), *bot);
    if (weapon) NewEnemyWeaponCreatedEvent.Invoke(weapon);
}

void Level::RefreshEnemyWeapon() {
    const EnemyCharacter* bot = enemy.Get();
    RefreshEnemyWeapon(bot ? bot->BotInfo().RandomAccuracy() : 0.0f);
}

void Level::Update() {
    // The countdown also runs before the fight, from the reset in StartMatch. If drawing takes
    // longer than the interval, the bot's weapon is renewed on the first frame of the fight.
    timeToUpdateBotWeapon -= eng::Time::deltaTime();
    if (matchState == MatchStates::Match) CalculateLevelProgress();
    // The enemy is tested after the progress step, so that levels without one still report
    // progress.
    if (matchState != MatchStates::Match || !enemy) return;
    if (timeToUpdateBotWeapon <= 0.0f) RefreshEnemyWeapon();
    PreventPassingThrough();
}

void Level::PreventPassingThrough() {
    const Character* you = player.Get();
    const Character* bot = enemy.Get();
    if (!you || !bot) return;
    auto* yourMovement = you->CharacterMovement();
    auto* botMovement = bot->CharacterMovement();
    if (!yourMovement || !botMovement) return;
    eng::Rigidbody* yourBody = yourMovement->MoveableRB();
    eng::Rigidbody* botBody = botMovement->MoveableRB();
    if (!yourBody || !botBody) return;
    const glm::vec3 p = yourBody->position();
    const glm::vec3 e = botBody->position();
    const int direction = yourMovement->Direction();
    // Once the player has passed the bot in its direction of travel, the bot is carried along at
    // the player's z. With direction 1, a player at 5.2 and a bot at 5.0, the bot moves to 5.2 and
    // keeps its x and y.
    if ((p.z > e.z && direction == 1) || (p.z < e.z && direction == -1))
        botBody->MovePosition({e.x, e.y, p.z});
}

void Level::CalculateLevelProgress() {
    if (fullLevelProgressDistance <= 0.0f) return;
    const float start = castlePlayerPoint ? castlePlayerPoint->transform().position().z : 0.0f;
    // Measured from the player's castle: with the castles at -10 and 40, a player at 15 gives 25 /
    // 50 = 0.5. SetCurrentLevelProgress clamps positions beyond either end.
    SetCurrentLevelProgress((PlayerPoint() - start) / fullLevelProgressDistance);
}

void Level::OnCharacterKilled(Character& character) {
    // While the revive is on offer the player's fall stands: a bot falling after it is no win.
    if (matchState != MatchStates::Match || reviveOffered_) return;
    const bool killedPlayer = character.isPlayer();
    // The camera lets the fallen one go and stays on whoever still stands.
    if (auto* camera = cameraFollow.Get()) {
        camera->secondTarget = nullptr;
        if (killedPlayer && enemy) camera->UpdateTarget(enemy->LookPoint() ? enemy->LookPoint() : &enemy->gameObject());
    }
    // The first fall opens the offer and leaves the state at Match, which ReviveAnswer requires. A
    // fall after a revive, or the bot's fall, ends the level. The survivor's CharacterWin below
    // runs in both cases.
    if (killedPlayer && !isPlayerRevived) {
        OfferRevive();
    } else {
        FinishLevel(!killedPlayer);
    }
    for (Character* other : {static_cast<Character*>(player.Get()), static_cast<Character*>(enemy.Get())})
        if (other && other != &character) other->CharacterWin();
}

void Level::OfferRevive() {
    // Set before the popup is shown, because ReviveAnswer rejects an answer while no offer is
    // open.
    reviveOffered_ = true;
    // The answer may come after this level is gone (the popup outlives it): then it is dropped.
    eng::Ref<Level> self(this);
    auto info = std::make_shared<RevivePopupShowInfo>();
    info->Callback = [self](bool isSuccess) {
        if (auto* level = self.Get()) level->ReviveAnswer(isSuccess);
    };
    if (ScreensManager::Instance()->ShowScreen<RevivePopup>(info)) return;
    // Without the popup nobody could answer: the offer is declined on the next frame.
    DelayManager::Instance()->ExecuteInTime(0.0f, [self] {
        if (auto* level = self.Get()) level->ReviveAnswer(false);
    });
}

bool Level::IsFightOn() const {
    // The state alone is not enough: it stays at Match while a revive is on offer and the player
    // lies defeated.
    return matchState == MatchStates::Match && !reviveOffered_ && Player() && !Player()->isDeath && Enemy() &&
           !Enemy()->isDeath;
}

void Level::ReviveAnswer(bool isSuccess) {
    // An answer counts once. Clearing the flag below makes a second call, or one that arrives
    // after the level has finished, fall out here.
    if (!reviveOffered_ || matchState != MatchStates::Match) return;
    reviveOffered_ = false;
    if (!isSuccess) {
        FinishLevel(false);
        return;
    }
    isPlayerRevived = true;
    // The held weapon is copied now because CreatePlayer destroys the old fighter, and the hand's
    // weapon would be lost with it.
    Weapon* kept = nullptr;
    if (auto* hand = player ? player->weaponController.Get() : nullptr)
        if (Weapon* held = hand->CurrentWeapon()) {
            eng::GameObject* copy = gameObject().scene().Instantiate(held->gameObject());
            // The hand's shrink is applied again when it is mounted.
            copy->transform().SetLocalScale(glm::vec3(1.0f));
            kept = copy->GetComponent<Weapon>();
        }
    CreatePlayer(StartPosition(playerStartPoint));
    // The bot restarts as well, from its start point and the same info and skills. CreateEnemy
    // also gives the camera back its second target, which OnCharacterKilled cleared.
    if (hasEnemy) CreateEnemy(StartPosition(enemyStartPoint));
    RefreshEnemyWeapon();
    // Mounted on the new fighter's hand, which exists only after CreatePlayer, and before
    // StartFight sets the fighters moving.
    if (kept)
        if (auto* hand = player ? player->weaponController.Get() : nullptr) hand->SetWeapon(kept);
    StartFight();
}

void Level::FinishLevel(bool isWin) {
    // Lets the level end once, so the mission count and GameOver are not repeated. The state
    // changes before GameOver is called, which stops a further finish from inside that call. The
    // mission advances on a loss as well as a win.
    if (matchState == MatchStates::Finish) return;
    DailyMissionManager::Instance()->AddValueToMission(DailyMissionType::LevelUpgrade, 1);
    matchState = MatchStates::Finish;
    reviveOffered_ = false;
    ActivateFireEffect(false);
    GameManager::Instance()->GameOver(isWin);
}

void Level::DeactivateWeaponCreateModule() {
    if (auto* module = weaponCreateModule.Get()) module->Deactivate(this);
    if (auto* canvas = GameCanvas()) canvas->SetActiveWeaponCreateModule(false, true);
}

CollectedValues Level::GetCollectedValues() const {
    CollectedValues values;
    // Looked up with find because the method is const and must not add entries; a missing currency
    // leaves the field at its initial value.
    if (auto it = collectedCurrencies.find(CurrencyType::Coins); it != collectedCurrencies.end())
        values.CoinsValue = it->second;
    if (auto it = collectedCurrencies.find(CurrencyType::Gems); it != collectedCurrencies.end())
        values.GemsValue = it->second;
    return values;
}

void Level::CollectCurrency(const CurrencyRewardInfo& info) {
    // A currency not collected before starts from zero here, but GetCollectedValues reports only
    // coins and gems.
    collectedCurrencies[info.CurrencyType] += info.CurrencyValue;
}

void Level::PlayPlayerUpgradeEffect() {
    if (auto* fighter = player.Get()) fighter->PlayUpgradeEffect();
}

void Level::SwitchDirections() {
    auto turn = [](Character* fighter) {
        if (!fighter) return;
        auto* movement = fighter->CharacterMovement();
        fighter->gameObject().SetActive(false);
        glm::vec3 pivot = fighter->transform().position();
        if (movement) {
            movement->SwitchDirection();
            // The moving body can be away from the root, so the turn is made around the body and
            // the fighter does not jump to another spot.
            if (auto* body = movement->MoveableRB()) pivot = body->position();
        }
        const glm::quat half = glm::angleAxis(glm::radians(-180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        eng::Transform& root = fighter->transform();
        // The half turn mirrors the root's offset from the pivot. With the root at z 3 and the
        // body at z 5, the offset of -2 becomes 2 and the root lands at z 7, facing the other way.
        root.SetPositionAndRotation(pivot + half * (root.position() - pivot), half * root.rotation());
        fighter->gameObject().SetActive(true);
    };
    turn(player.Get());
    turn(enemy.Get());
}

void Level::RefreshCameraFollow() {
    // The menu view is aimed at the player's start point, not at the fighter, so it does not
    // depend on one having been created.
    if (auto* camera = cameraFollow.Get()) camera->SetMenuSettings(StartPosition(playerStartPoint));
}

void Level::OnEnable() {
    SubscribeDragAreas();
    // Enabled once per level in practice; a second enabling starts the count
    // afresh.
    collectedCurrencies[CurrencyType::Coins] = 0;
    collectedCurrencies[CurrencyType::Gems] = 0;
}

void Level::OnDisable() {
    // Pairs with OnEnable: the same key removes both drag handlers, so enabling the level again
    // does not leave it subscribed twice.
    UnsubscribeDragAreas();
}

}  // namespace ink
