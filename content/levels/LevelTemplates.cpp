#include "content/levels/LevelTemplates.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/levels/ArenaParts.h"
#include "content/levels/ArenaScenery.h"
#include "content/weapons/DrawingRig.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/fighters/BonusLevel.h"
#include "engine/physics/BoxCollider.h"
#include "src/fighters/CameraFollow.h"
#include "src/fighters/VaultExit.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"

namespace ink {

namespace {
constexpr const char* kPlayerTemplate = "Prefabs/Fighters/Player";
constexpr const char* kBotTemplate = "Prefabs/Fighters/Bot";
constexpr const char* kBossTemplate = "Prefabs/Fighters/Boss";

struct Track {
    float length = 12.0f;  // along z, centred on 0
    float width = 3.0f;    // along x
    float playerStart = -3.5f;
    float enemyStart = 3.5f;
    // In the tutorial the player starts further in: a newcomer who stands still after drawing is not
    // pushed off by the bot's first charge.
    float tutorialRoomBehind = 3.5f;  // metres from the player's back edge
};

bool InTutorial() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const LocationSettings* locations = levels ? levels->LocationSettings() : nullptr;
    return locations && locations->IsTutorialSequence();
}

float PlayerStartOf(const Track& track, bool tutorial) {
    if (!tutorial) return track.playerStart;
    // Never past the middle, and never back from where a normal level starts.
    return std::clamp(-track.length * 0.5f + track.tutorialRoomBehind, track.playerStart,
                      0.5f * (track.playerStart + track.enemyStart) - 1.0f);
}

// The parts every arena shares: the Level component, the walkway, the abyss
// under it, the start points, the ends of the progress track and the camera
// rig.
template <typename LevelT = Level>
LevelT* Arena(eng::Scene& scene, eng::GameObject* root, const Track& track) {
    auto* level = root->AddComponent<LevelT>();
    level->playerTemplate = kPlayerTemplate;
    level->enemyTemplate = kBotTemplate;
    auto* walkway = &root->transform();
    arena::Platform(scene, walkway, "Walkway", {0.0f, -0.5f, 0.0f}, {track.width, 1.0f, track.length});
    // Off each end, reaching a little above the walkway: whoever is pushed past the edge is out.
    const float endDepth = 5.0f, endTop = 0.3f, endBottom = -6.0f;
    for (float side : {-1.0f, 1.0f})
        arena::DeathZone(
            scene, walkway, side < 0.0f ? "EdgeBehindPlayer" : "EdgeBehindBot",
            {0.0f, 0.5f * (endTop + endBottom), side * (track.length * 0.5f + 0.3f + endDepth * 0.5f)},
            {track.width + 6.0f, endTop - endBottom, endDepth});
    // Everything that falls off the sides ends here.
    arena::DeathZone(scene, walkway, "Abyss", {0.0f, -5.0f, 0.0f}, {40.0f, 2.0f, track.length + 40.0f});
    level->playerStartPoint =
        arena::Marker(scene, walkway, "PlayerStart", {0.0f, 0.0f, PlayerStartOf(track, InTutorial())});
    level->enemyStartPoint = arena::Marker(scene, walkway, "EnemyStart", {0.0f, 0.0f, track.enemyStart});
    level->castlePlayerPoint =
        arena::Marker(scene, walkway, "CastlePlayer", {0.0f, 0.0f, -track.length * 0.5f});
    level->castleEnemyPoint = arena::Marker(scene, walkway, "CastleEnemy", {0.0f, 0.0f, track.length * 0.5f});
    eng::GameObject* rig = arena::CameraRig(scene, walkway);
    level->cameraFollow = rig->GetComponent<CameraFollow>();
    level->weaponCreateModule = BuildDrawingRig(scene, walkway);
    arena::DressArena(scene, *root, {track.length, track.width}, ArenaLooks::Current());
    return level;
}

eng::GameObject* Root(eng::Scene& scene, eng::Transform* parent, const char* name) {
    return scene.CreateObject(name, parent);
}

// A plain walkway: the fight is decided at its ends.
eng::GameObject* BuildPlatform(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = Root(scene, parent, "Platform");
    Arena(scene, root, Track{});
    return root;
}

// A narrow bridge with a blade swinging across it behind each fighter: whoever is pushed back meets
// the blade before the edge. Nothing swings between them, so no fighter walks into a blade on its
// own way to the other.
eng::GameObject* BuildPendulumBridge(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = Root(scene, parent, "PendulumBridge");
    Track track;
    track.width = 2.2f;
    Arena(scene, root, track);
    arena::Pendulum(scene, &root->transform(), "Pendulum", {.pivot = {0.0f, 3.4f, 5.5f}});
    arena::Pendulum(scene, &root->transform(), "PendulumBack", {.pivot = {0.0f, 3.4f, -5.5f}, .phase = 3.14159f});
    return root;
}

// A cannon beside the walkway fires across it, near the bot's side.
eng::GameObject* BuildCannonYard(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = Root(scene, parent, "CannonYard");
    Arena(scene, root, Track{});
    arena::CannonAt(scene, &root->transform(), "Cannon", {.position = {-4.5f, 1.0f, 1.0f}});
    return root;
}

// Crates stand in the way on a short walkway; they break on the first bump.
eng::GameObject* BuildCrateAlley(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = Root(scene, parent, "CrateAlley");
    Track track;
    track.length = 10.0f;
    track.playerStart = -3.0f;
    track.enemyStart = 3.0f;
    Arena(scene, root, track);
    arena::Crate(scene, &root->transform(), "CrateA", {0.6f, 0.3f, -0.8f}, 0.6f);
    arena::Crate(scene, &root->transform(), "CrateB", {-0.6f, 0.3f, 0.8f}, 0.6f);
    arena::Crate(scene, &root->transform(), "CrateC", {0.0f, 0.25f, 0.0f}, 0.5f);
    return root;
}

// The boss stands before a blade, with a cannon covering the walkway.
eng::GameObject* BuildBossArena(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = Root(scene, parent, "BossArena");
    Track track;
    track.length = 14.0f;
    track.playerStart = -4.5f;
    track.enemyStart = 4.0f;
    Level* level = Arena(scene, root, track);
    level->enemyTemplate = kBossTemplate;
    // Behind the boss: pushing it back is how it falls, not its own walk.
    arena::Pendulum(scene, &root->transform(), "Pendulum",
                    {.pivot = {0.0f, 3.4f, 5.3f}, .amplitudeDegrees = 65.0f, .period = 2.6f, .phase = 1.0f});
    arena::CannonAt(scene, &root->transform(), "Cannon",
                    {.position = {4.5f, 1.0f, -1.5f},
                     .aim = {-1.0f, 0.05f, 0.0f},
                     .fireRate = 3.0f,
                     .firstShotDelay = 2.0f});
    return root;
}

// No bot: crates full of coins and gems, and the end of the walkway is the
// finish.
eng::GameObject* BuildBonusVault(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = Root(scene, parent, "BonusVault");
    Track track;
    track.length = 12.0f;
    track.playerStart = -4.5f;
    track.enemyStart = 5.5f;
    auto* level = Arena<BonusLevel>(scene, root, track);
    level->hasEnemy = false;
    level->canRevive = false;
    auto* parentTransform = &root->transform();
    // The exit just short of the far end: walking into it clears the vault.
    eng::GameObject* exit = scene.CreateObject("VaultExit", parentTransform);
    exit->transform().SetLocalPosition({0.0f, 1.0f, track.length * 0.5f - 0.8f});
    auto* exitArea = exit->AddComponent<eng::BoxCollider>();
    exitArea->SetSize({track.width + 2.0f, 2.0f, 0.4f});
    exitArea->SetIsTrigger(true);
    exit->AddComponent<VaultExit>();
    const float z[] = {-2.5f, -1.0f, 0.5f, 2.0f, 3.5f};
    for (int i = 0; i < 5; ++i) {
        const bool gem = i == 4;
        arena::CurrencyCrate(scene, parentTransform, "Chest" + std::to_string(i + 1),
                             {.position = {0.0f, 0.3f, z[i]},
                              .currency = gem ? CurrencyType::Gems : CurrencyType::Coins,
                              .amount = gem ? 2 : 10});
    }
    return root;
}

using Builder = eng::GameObject* (*)(eng::Scene&, eng::Transform*);

struct LevelTemplate {
    const char* path;
    Builder build;
    LevelType type;  // set on the built level, and known without building it (the menu's location row)
};

constexpr LevelTemplate kLevels[] = {
    {"Prefabs/Levels/Platform", &BuildPlatform, LevelType::Default},
    {"Prefabs/Levels/PendulumBridge", &BuildPendulumBridge, LevelType::Default},
    {"Prefabs/Levels/CannonYard", &BuildCannonYard, LevelType::Default},
    {"Prefabs/Levels/CrateAlley", &BuildCrateAlley, LevelType::Default},
    {"Prefabs/Levels/BossArena", &BuildBossArena, LevelType::Boss},
    {"Prefabs/Levels/BonusVault", &BuildBonusVault, LevelType::BonusLevel},
};
}  // namespace

void RegisterLevelTemplates() {
    for (const LevelTemplate& t : kLevels)
        eng::Resources::RegisterTemplate(t.path, [t](eng::Scene& scene, eng::Transform* parent) {
            eng::GameObject* root = t.build(scene, parent);
            if (Level* level = root ? root->GetComponent<Level>() : nullptr) level->levelType = t.type;
            return root;
        });
    eng::Resources::RegisterTemplate("Prefabs/Arena/Cannonball", &arena::Cannonball);
}

LevelType LevelTemplateType(const std::string& path) {
    for (const LevelTemplate& t : kLevels)
        if (path == t.path) return t.type;
    return LevelType::Default;
}

}  // namespace ink
