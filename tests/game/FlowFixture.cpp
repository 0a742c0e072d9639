/*
 * Builds a small playable game in code for the flow tests. The constructor isolates the global
 * services and registers templates for weapons, fighters and arenas under Test/ paths;
 * MakeManagers then creates and configures the two managers, and StartGame runs the first frame.
 * Arenas refer to fighters, and location settings to arenas, by template path only, so those
 * strings must match the ones registered. PlayToFight drives a match by frames and bus events, and
 * AnalyticsEvents reads back what was logged.
 */
#include "FlowFixture.h"

#include <fstream>

#include "content/weapons/DrawingRig.h"
#include "content/weapons/WeaponPrefabs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Reachability.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "engine/time/Time.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/WeaponCreateModule.h"
#include "src/fighters/BonusLevel.h"
#include "src/fighters/BotSettings.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/fighters/Weapon.h"
#include "src/fighters/WeaponController.h"

namespace flowtest {

namespace {

// Builds the least a fighter needs and wires the parts by hand: the movement gets the body, the
// fighter gets the movement and the weapon controller, and the controller gets a Hand child as
// weapon parent. A new FighterT must have these same members.
template <typename FighterT>
eng::GameObject* LightFighter(eng::Scene& scene, eng::Transform* parent, const char* name,
                              ink::CharacterType type) {
    eng::GameObject* root = scene.CreateObject(name, parent);
    auto* body = root->AddComponent<eng::Rigidbody>();
    // With gravity off, the body is not pulled away from where it is placed.
    body->SetUseGravity(false);
    auto* movement = root->AddComponent<ink::CharacterMovement>();
    movement->SetMoveableRB(body);
    auto* fighter = root->AddComponent<FighterT>();
    fighter->characterType = type;
    fighter->characterMovement = movement;
    eng::GameObject* hand = scene.CreateObject("Hand", &root->transform());
    auto* weapons = root->AddComponent<ink::WeaponController>();
    weapons->weaponParent = hand;
    fighter->weaponController = weapons;
    return root;
}

// LevelT and type are passed separately, so the caller has to keep them matched: BonusLevel with
// LevelType::BonusLevel, Level with the others. The bonus branch below looks at type, not at
// LevelT.
template <typename LevelT>
eng::GameObject* TestArena(eng::Scene& scene, eng::Transform* parent, const std::string& name,
                           ink::LevelType type) {
    eng::GameObject* root = scene.CreateObject(name, parent);
    auto* level = root->AddComponent<LevelT>();
    level->levelType = type;
    level->playerTemplate = "Test/Fighters/Player";
    level->enemyTemplate = "Test/Fighters/Bot";
    // Markers are children of the arena and lie on its z axis. The player's side is negative and
    // the enemy's positive: starts at -3 and 3, castle points at -5 and 5.
    auto marker = [&](const char* markerName, float z) {
        eng::GameObject* m = scene.CreateObject(markerName, &root->transform());
        m->transform().SetLocalPosition({0.0f, 0.0f, z});
        return m;
    };
    level->playerStartPoint = marker("PlayerStart", -3.0f);
    level->enemyStartPoint = marker("EnemyStart", 3.0f);
    level->castlePlayerPoint = marker("CastlePlayer", -5.0f);
    level->castleEnemyPoint = marker("CastleEnemy", 5.0f);
    level->weaponCreateModule = ink::BuildDrawingRig(scene, &root->transform());
    if (type == ink::LevelType::BonusLevel) {
        level->hasEnemy = false;
        level->canRevive = false;
    }
    return root;
}

// Must run before anything asks for a Test/ path. "Default", "NoRevive", "Boss" and "Bonus" are
// not part of DefaultLocations; a test reaches them through OneLocation.
void RegisterTestTemplates() {
    ink::RegisterWeaponPrefabs();
    eng::Resources::RegisterTemplate(kPerfectWeapon, [](eng::Scene& s, eng::Transform* p) {
        eng::GameObject* root = s.CreateObject("PerfectSword", p);
        s.CreateObject("Blade", &root->transform())->AddComponent<ink::Weapon>();
        return root;
    });
    eng::Resources::RegisterTemplate("Test/Fighters/Player", [](eng::Scene& s, eng::Transform* p) {
        return LightFighter<ink::PlayerCharacter>(s, p, "Player", ink::CharacterType::Player);
    });
    eng::Resources::RegisterTemplate("Test/Fighters/Bot", [](eng::Scene& s, eng::Transform* p) {
        return LightFighter<ink::EnemyCharacter>(s, p, "Bot", ink::CharacterType::Enemy);
    });
    for (const char* name : {"T0L0", "T1L0", "N0L0", "N0L1", "N1L0", "N2L0", "Default"}) {
        const std::string n = name;
        // The builder is stored and runs after this loop has ended, so it captures its own copy of
        // the name; a reference to n would dangle.
        eng::Resources::RegisterTemplate("Test/Levels/" + n, [n](eng::Scene& s, eng::Transform* p) {
            return TestArena<ink::Level>(s, p, n, ink::LevelType::Default);
        });
    }
    eng::Resources::RegisterTemplate("Test/Levels/NoRevive", [](eng::Scene& s, eng::Transform* p) {
        eng::GameObject* root = TestArena<ink::Level>(s, p, "NoRevive", ink::LevelType::Default);
        // Cleared after TestArena has returned, so the arena differs from "Default" in this one
        // flag.
        root->GetComponent<ink::Level>()->canRevive = false;
        return root;
    });
    for (const char* name : {"N2Boss", "Boss"}) {
        const std::string n = name;
        eng::Resources::RegisterTemplate("Test/Levels/" + n, [n](eng::Scene& s, eng::Transform* p) {
            return TestArena<ink::Level>(s, p, n, ink::LevelType::Boss);
        });
    }
    for (const char* name : {"N0Bonus", "Bonus"}) {
        const std::string n = name;
        eng::Resources::RegisterTemplate("Test/Levels/" + n, [n](eng::Scene& s, eng::Transform* p) {
            return TestArena<ink::BonusLevel>(s, p, n, ink::LevelType::BonusLevel);
        });
    }
}

// Adds the "Test/Levels/" prefix itself, so callers pass short names: "N0L0" becomes
// Test/Levels/N0L0. A full path would get the prefix twice and match no registered template.
ink::LocationInfo Location(const std::string& name, const std::vector<std::string>& levels) {
    ink::LocationInfo location;
    location.LocationName = name;
    for (const auto& l : levels) {
        ink::LevelInfo info;
        info.LevelTemplate = "Test/Levels/" + l;
        info.BotType = ink::BotType::Easy;
        location.LocationLevels.push_back(info);
    }
    return location;
}

// All four bot types get the same numbers, so the type of a level's bot makes no difference to
// these values. With one name and one country in the lists, a pick from them has a single outcome.
std::shared_ptr<ink::BotSettings> Bots() {
    auto bots = std::make_shared<ink::BotSettings>();
    for (ink::BotType type :
         {ink::BotType::Easy, ink::BotType::Medium, ink::BotType::Hard, ink::BotType::Tutorial}) {
        ink::BotInfo info;
        info.Type = type;
        info.botMinForce = 300.0f;
        info.botMaxForce = 400.0f;
        info.botLevelCoefficientSpeed = 1.0f;
        info.minDrawAccuracy = 0.2f;
        info.maxDrawAccuracy = 0.4f;
        bots->botInfos.push_back(info);
    }
    bots->botNames = {"Rex"};
    bots->availableCountries = {"flag_1"};
    return bots;
}

ink::GestureInfo Preset(const std::string& path) {
    ink::GestureInfo info;
    info.gesturePatternPath = path;
    info.weapon3DBestAccuracy = kPerfectWeapon;
    return info;
}

}  // namespace

ink::LocationSettings DefaultLocations() {
    ink::LocationSettings settings;
    settings._tutorialLocationInfos = {Location("Tutorial 0", {"T0L0"}), Location("Tutorial 1", {"T1L0"})};
    settings._locationInfos = {Location("Normal 0", {"N0L0", "N0L1", "N0Bonus"}),
                               Location("Normal 1", {"N1L0"}), Location("Normal 2", {"N2L0", "N2Boss"})};
    return settings;
}

// Fills only the normal locations and adds no tutorial ones. The names are short, as Location adds
// the path.
ink::LocationSettings OneLocation(const std::vector<std::string>& templates) {
    ink::LocationSettings settings;
    settings._locationInfos = {Location("Only", templates)};
    return settings;
}

// Resets and redirects the global services before any manager exists. The member dir is already
// built when this body runs, so its path can be used. The pinned clock keeps results independent
// of when the tests run.
FlowTest::FlowTest() {
    eng::SaveFiles::ResetForTests();
    eng::SaveFiles::SetFolder(dir.path());
    eng::Analytics::ResetForTests();
    eng::LocalClock::SetOverride(eng::DateTime(2026, 5, 1, 10, 0, 0));
    eng::Reachability::SetOffline(false);
    RegisterTestTemplates();
}

// Runs before dir and the EngineTest base are destroyed, so the overrides are lifted while the
// folder and the engine still exist.
FlowTest::~FlowTest() {
    eng::Reachability::SetOffline(false);
    eng::LocalClock::SetOverride(std::nullopt);
    // Nothing of this test reaches the next one's folder (the engine flushes once more when it goes).
    eng::Analytics::ResetForTests();
    eng::SaveFiles::ResetForTests();
}

ink::GameManager* FlowTest::MakeManagers(const ink::LocationSettings& locations) {
    auto* levels = scene().CreateObject("LevelManager")->AddComponent<ink::LevelManager>();
    // Takes a copy, so the caller's settings may be a temporary and later changes to them do not
    // reach the manager.
    levels->locationSettings = std::make_shared<ink::LocationSettings>(locations);
    levels->coinsRewardForDefaultLevel = ink::CurrencyRewardInfo(ink::CurrencyType::Coins, 25);
    auto* game = scene().CreateObject("GameManager")->AddComponent<ink::GameManager>();
    game->gameSettings.charactersStartHealth = 100;
    game->botSettings = Bots();
    game->patternsPresets = {Preset("A"), Preset("B"), Preset("C")};
    // Confirms that the singletons resolve to the objects just made. These are EXPECT checks
    // because GoogleTest's ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(ink::LevelManager::Instance(), levels);
    EXPECT_EQ(ink::GameManager::Instance(), game);
    return game;
}

ink::GameManager* FlowTest::StartGame(const ink::LocationSettings& locations) {
    ink::GameManager* game = MakeManagers(locations);
    // The frame comes after all configuration, because the first frame builds the level from those
    // settings.
    Frames(1);
    return game;
}

// Asks the manager on each call, so a test gets the level that is current now and not a pointer
// kept from before a change.
ink::Level* FlowTest::level() const {
    return ink::LevelManager::Instance()->CurrentLevel();
}

void FlowTest::PlayToFight() {
    ink::GameManager::Instance()->StartMatch();
    // Waits for the configured time plus 0.1 s, which is 6 more frames at 60 a second, so rounding
    // cannot end the wait early. The duration is read at this point, so a test may change it
    // beforehand.
    RealSeconds(ink::GameManager::Instance()->gameSettings.waitOpponentDuration + 0.1f);
    auto& bus = ink::EventsManager::Instance();
    bus.Send(ink::EventKeys::GameStartDrawing);
    bus.Send(ink::EventKeys::GameStopDrawing);
    // 1.6 s comes to 96 frames, for the countdown that leads into the fight.
    RealSeconds(1.6f);
}

std::vector<nlohmann::json> FlowTest::AnalyticsEvents() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(eng::Analytics::LogPath());
    // The log holds one JSON object per line. If the file cannot be opened, the loop does not
    // start and the result is empty; a malformed line makes parse throw and so fails the test.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

int FlowTest::CountEvents(const std::string& name) const {
    int n = 0;
    for (const auto& e : AnalyticsEvents())
        if (e.value("event", "") == name) ++n;
    return n;
}

}  // namespace flowtest
