#include "content/MainScene.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "content/art/GameSprites.h"
#include "content/fighters/FighterTemplates.h"
#include "content/fighters/RagdollSettings.h"
#include "content/fx/EffectPrefabs.h"
#include "content/fx/FxContent.h"
#include "content/levels/LevelTemplates.h"
#include "content/screens/GameCanvasScreen.h"
#include "content/screens/MenuCanvasScreen.h"
#include "content/screens/ResultProgressView.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "content/screens/UiManagerPrefab.h"
#include "content/screens/ShopScreen.h"
#include "content/skins/SkinPrefabs.h"
#include "content/weapons/WeaponPrefabs.h"
#include "engine/audio/ClipSynth.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/DirectionalLight.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/chestroom/ChestRoomDataSO.h"
#include "src/chestroom/ChestScreen.h"
#include "src/drawing/gesture/GestureJson.h"
#include "src/daily/DailyMissionSettings.h"
#include "src/daily/DailyRewardDataSO.h"
#include "src/economy/ChestsStorage.h"
#include "src/economy/CurrencyAnimationSettings.h"
#include "src/economy/LevelRewardSettings.h"
#include "src/economy/MoneyReward.h"
#include "src/economy/RewardAssets.h"
#include "src/fighters/ArenaLooks.h"
#include "src/fighters/BotSettings.h"
#include "src/fighters/BotType.h"
#include "src/fighters/CameraSettings.h"
#include "src/fighters/CharactersSettings.h"
#include "src/fx/SoundManager.h"
#include "src/game/DataAssets.h"
#include "src/game/GameManager.h"
#include "src/game/GameSettings.h"
#include "src/game/JsonReader.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"
#include "src/game/StatisticsManager.h"
#include "src/game/TextSettings.h"
#include "src/idle/IdleDataSO.h"
#include "src/services/AdNetworkSettingsAsset.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/AnalyticsDelivery.h"
#include "src/services/AttributionAnalytics.h"
#include "src/services/RateManager.h"
#include "src/services/SocialAnalytics.h"
#include "src/services/MediationSettings.h"
#include "src/skins/SkinsDataSO.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/ChooseRewardSettings.h"
#include "src/ui/results/RewardUiSettings.h"

namespace ink {

namespace {
constexpr const char* kBotSettingsPath = "Data/BotSettings";
constexpr const char* kLevelManagerPath = "Data/LevelManager";
constexpr const char* kEvaluationPath = "Data/EvaluationAccuracySettings";
constexpr const char* kGesturesPath = "Data/Gestures";

// The level manager's own authored values.
struct LevelManagerSettings {
    int coinsRewardForDefaultLevel = 0;
};

void from_json(const nlohmann::json& j, LevelManagerSettings& s) {
    JsonReader r(j);
    r.Optional("coinsRewardForDefaultLevel", s.coinsRewardForDefaultLevel);
    r.RejectUnknownFields();
    if (s.coinsRewardForDefaultLevel < 0)
        throw DataError("coinsRewardForDefaultLevel", "must not be negative");
}

std::vector<GestureInfo> LoadPatternsPresets(int* faults = nullptr) {
    const auto root = eng::Resources::ContentRoot();
    return LoadGestureInfos(eng::Resources::FileFor(kGesturesPath), GesturePatternsFromContent(root), faults);
}

eng::GameObject* BuildGameManager(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* object = scene.CreateObject("GameManager", parent);
    auto* game = object->AddComponent<GameManager>();
    if (auto settings = GameSettings::Load()) game->gameSettings = *settings;
    game->textSettings = DataAssets::LoadRequired<TextSettings>(TextSettings::kAssetPath);
    game->charactersSettings = DataAssets::LoadRequired<CharactersSettings>(CharactersSettings::kAssetPath);
    game->botSettings = DataAssets::LoadRequired<BotSettings>(kBotSettingsPath);
    auto evaluation = std::make_shared<EvaluationAccuracySettings>();
    LoadEvaluationAccuracySettings(eng::Resources::FileFor(kEvaluationPath), *evaluation);
    game->evaluationAccuracySettings = evaluation;
    game->patternsPresets = LoadPatternsPresets();
    game->chestsStorage = RewardAssets::LoadTable<ChestsStorage>(ChestsStorage::kAssetPath);
    game->levelRewardSettings = RewardAssets::LoadTable<LevelRewardSettings>(LevelRewardSettings::kAssetPath);
    game->debugReward = RewardAssets::Get("Data/Rewards/CoinsChest");
    game->winParticles.push_back(BuildWinConfetti(scene, &object->transform()));
    return object;
}

// Its settings come from Data/AdNetworkSettings when it initialises.
eng::GameObject* BuildAdvertisementManager(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* object = scene.CreateObject("AdvertisementManager", parent);
    object->AddComponent<LocalAdvertisementManager>();
    return object;
}

eng::GameObject* BuildLevelManager(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* object = scene.CreateObject("LevelManager", parent);
    auto* levels = object->AddComponent<LevelManager>();
    levels->locationSettings = DataAssets::LoadRequired<LocationSettings>(LocationSettings::kAssetPath);
    if (auto own = DataAssets::LoadRequired<LevelManagerSettings>(kLevelManagerPath))
        levels->coinsRewardForDefaultLevel =
            CurrencyRewardInfo(CurrencyType::Coins, own->coinsRewardForDefaultLevel);
    return object;
}

bool Fail(const std::string& file, const std::string& field, const std::string& what) {
    eng::Log::Error("data asset {} ({}) is malformed: {}: {}", file, eng::Resources::FileFor(file).string(),
                    field, what);
    return false;
}

// Every reward file must load (also those only other data refers to), and the result screen's
// rewards must be money of their currency.
bool CheckRewards() {
    const std::filesystem::path folder =
        eng::Resources::FileFor(std::string(RewardAssets::kFolder) + "/x").parent_path();
    // An unreadable folder is reported by the loads below, not thrown.
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json" &&
                !RewardAssets::Get(std::string(RewardAssets::kFolder) + "/" + it->path().stem().string()))
                return false;
    const std::pair<const char*, CurrencyType> results[] = {
        {RewardAssets::kResultCoinsPath, CurrencyType::Coins},
        {RewardAssets::kResultGemsPath, CurrencyType::Gems}};
    for (const auto& [path, currency] : results) {
        auto reward = RewardAssets::Get(path);
        if (!reward) return false;
        auto* money = dynamic_cast<const MoneyReward*>(reward.get());
        if (!money || money->rewardInfo.CurrencyType != currency)
            return Fail(path, "rewardInfo.CurrencyType",
                        fmt::format("must be a Money reward of {}", ToString(currency)));
    }
    auto chests = RewardAssets::LoadTable<ChestsStorage>(ChestsStorage::kAssetPath);
    if (!chests) return false;
    // A chest whose look is missing would show the default one without a word.
    for (std::size_t i = 0; i < chests->availableChests.size(); ++i)
        if (const auto& look = chests->availableChests[i].ChestTemplate;
            look && !eng::Resources::HasTemplate(ChestScreen::kModelPrefix + *look))
            return Fail(ChestsStorage::kAssetPath, fmt::format("availableChests[{}].ChestTemplate", i),
                        fmt::format("there is no chest model \"{}\"", *look));
    if (!RewardAssets::LoadTable<ChestRoomDataSO>(ChestRoomDataSO::kAssetPath)) return false;
    if (!RewardAssets::LoadTable<LevelRewardSettings>(LevelRewardSettings::kAssetPath)) return false;
    return DataAssets::LoadRequired<RewardUiSettings>(RewardUiSettings::kAssetPath) != nullptr;
}

// Every level the locations name must be a registered template, and every bot
// type they use must have its settings record.
bool CheckLocations(const LocationSettings& locations, const BotSettings& bots) {
    const std::pair<const char*, const std::vector<LocationInfo>*> runs[] = {
        {"_tutorialLocationInfos", &locations._tutorialLocationInfos},
        {"_locationInfos", &locations._locationInfos}};
    for (const auto& [runName, run] : runs) {
        for (std::size_t l = 0; l < run->size(); ++l) {
            const auto& levels = (*run)[l].LocationLevels;
            if (levels.empty())
                return Fail(LocationSettings::kAssetPath, fmt::format("{}[{}].LocationLevels", runName, l),
                            "has no levels");
            for (std::size_t i = 0; i < levels.size(); ++i) {
                const std::string field = fmt::format("{}[{}].LocationLevels[{}]", runName, l, i);
                if (!eng::Resources::HasTemplate(levels[i].LevelTemplate))
                    return Fail(LocationSettings::kAssetPath, field + ".LevelTemplate",
                                fmt::format("there is no level template \"{}\"", levels[i].LevelTemplate));
                if (!bots.GetBotInfo(levels[i].BotType))
                    return Fail(
                        kBotSettingsPath, "botInfos",
                        fmt::format("has no record for bot type {}, which {} {}.BotType uses",
                                    ToString(levels[i].BotType), LocationSettings::kAssetPath, field));
            }
        }
    }
    return true;
}
// The arena looks must read; a location without a look of its own plays in the first one, which is
// worth a line but no reason to stop.
bool CheckArenaLooks(const LocationSettings& locations) {
    auto looks = DataAssets::LoadRequired<ArenaLooks>(ArenaLooks::kAssetPath);
    if (!looks) return false;
    for (const auto* run : {&locations._tutorialLocationInfos, &locations._locationInfos})
        for (const LocationInfo& location : *run) {
            bool found = false;
            for (const ArenaLookInfo& look : looks->looks) found = found || look.LocationName == location.LocationName;
            if (!found)
                eng::Log::Warning("{}: no look for location \"{}\"; it plays in the look of \"{}\"",
                                  ArenaLooks::kAssetPath, location.LocationName, looks->looks.front().LocationName);
        }
    return true;
}
// The screens' own assets: without them a screen has nothing to show or pay.
bool CheckScreenData() {
    if (!CheckScreensData() || !CheckUiManagerData()) return false;
    if (!DataAssets::LoadRequired<ResultProgressData>(ResultProgressData::kAssetPath)) return false;
    for (const char* path : {"Data/ChooseRewardCoins", "Data/ChooseRewardGems", "Data/ChooseRewardCurrency",
                             "Data/ChooseRewardSkin", "Data/ChooseRewardSkinFull"})
        if (!ChooseRewardSettings::Load(path)) return false;
    for (CurrencyType type : kAllCurrencyTypes)
        if (!CurrencyAnimationSettings::Load(type)) return false;
    return true;
}

// Assets with built-in defaults may be absent (that is logged), but one that is there must be sound:
// an author's mistake should not quietly play with the defaults.
bool CheckOptionalData() {
    if (!DataAssets::CheckOptional<RagdollSettings>(RagdollSettings::kAssetPath)) return false;
    if (!DataAssets::CheckOptional<CameraSettings>(CameraSettings::kAssetPath)) return false;
    if (!DataAssets::CheckOptional<EvaluationAccuracySettings>(kEvaluationPath)) return false;
    return eng::PhysicsLayers::CheckAsset();
}
}  // namespace

// Every skin of the catalogue has a model to wear.
static bool CheckSkins() {
    auto skins = RewardAssets::LoadTable<SkinsDataSO>(SkinsDataSO::kAssetPath);
    if (!skins) return false;
    for (std::size_t i = 0; i < skins->allSkins.size(); ++i) {
        const std::string& path = skins->allSkins[i]->GetSkinGameData().skinTemplate;
        if (!eng::Resources::HasTemplate(path))
            return Fail(SkinsDataSO::kAssetPath, "allSkins[" + std::to_string(i) + "].skinTemplate",
                        "names no registered model: " + path);
    }
    // Every shop tile names a skin of the catalogue.
    auto layout = DataAssets::LoadRequired<ShopLayout>(ShopLayout::kAssetPath);
    if (!layout) return false;
    for (std::size_t i = 0; i < layout->sections.size(); ++i)
        for (std::size_t k = 0; k < layout->sections[i].skins.size(); ++k) {
            const std::string& id = layout->sections[i].skins[k];
            bool found = false;
            for (const auto& skin : skins->allSkins) found = found || skin->Id() == id;
            if (!found)
                return Fail(ShopLayout::kAssetPath,
                            "sections[" + std::to_string(i) + "].skins[" + std::to_string(k) + "]",
                            "names no skin of " + std::string(SkinsDataSO::kAssetPath) + ": " + id);
        }
    return true;
}

// The daily sequence and the mission catalogue load (each fault is named with its field), and the
// reward screen has a panel for every day.
static bool CheckDailyData() {
    auto daily = RewardAssets::LoadTable<DailyRewardDataSO>(DailyRewardDataSO::kAssetPath);
    if (!daily) return false;
    if (daily->rewards.size() > 16)
        return Fail(DailyRewardDataSO::kAssetPath, "rewards", "holds more days than the screen's 16 panels");
    return DataAssets::LoadRequired<DailyMissionsData>(DailyMissionsData::kAssetPath) != nullptr;
}

void RegisterContent() {
    // The music takes longer to make than the rest of the start: begun now, on its worker, it is
    // there by the menu's first frame.
    (void)eng::SynthesizeMusicLoop();
    RegisterGameSprites();
    eng::Resources::RegisterTemplate("Prefabs/GameManager", &BuildGameManager);
    eng::Resources::RegisterTemplate("Prefabs/LevelManager", &BuildLevelManager);
    eng::Resources::RegisterTemplate("Prefabs/AdvertisementManager", &BuildAdvertisementManager);
    RegisterLevelTemplates();
    RegisterFighterTemplates();
    RegisterWeaponPrefabs();
    RegisterScreensManagerPrefab();
    RegisterMenuCanvasScreen();
    RegisterGameCanvasScreen();
    RegisterFxContent();
    RegisterSkinPrefabs();
}

bool CheckGameData() {
    auto settings = GameSettings::Load();
    if (!settings) return false;
    // A fighter that starts at zero health can never die, so no match could end.
    if (settings->charactersStartHealth <= 0)
        return Fail(GameSettings::kAssetPath, "charactersStartHealth", "must be above 0");
    if (!DataAssets::LoadRequired<TextSettings>(TextSettings::kAssetPath)) return false;
    if (!DataAssets::LoadRequired<CharactersSettings>(CharactersSettings::kAssetPath)) return false;
    if (!DataAssets::LoadRequired<IdleDataSO>(IdleDataSO::kAssetPath)) return false;
    if (!CheckSkins()) return false;
    if (!DataAssets::LoadRequired<LevelManagerSettings>(kLevelManagerPath)) return false;
    if (!DataAssets::LoadRequired<AdNetworkSettingsAsset>(AdNetworkSettingsAsset::kAssetPath)) return false;
    if (!DataAssets::LoadRequired<MediationSettings>(MediationSettings::kAssetPath)) return false;
    if (!DataAssets::LoadRequired<AnalyticsSettings>(AnalyticsSettings::kAssetPath)) return false;
    if (!DataAssets::LoadRequired<RateSettings>(RateSettings::kAssetPath)) return false;
    if (!DataAssets::LoadRequired<AttributionAnalyticsData>(AttributionAnalyticsData::kAssetPath)) return false;
    auto bots = DataAssets::LoadRequired<BotSettings>(kBotSettingsPath);
    if (!bots) return false;
    auto locations = DataAssets::LoadRequired<LocationSettings>(LocationSettings::kAssetPath);
    if (!locations) return false;
    if (!CheckLocations(*locations, *bots)) return false;
    if (!CheckArenaLooks(*locations)) return false;
    if (!CheckRewards()) return false;
    if (!CheckDailyData()) return false;
    int gestureFaults = 0;
    if (LoadPatternsPresets(&gestureFaults).empty())
        return Fail(kGesturesPath, "patternsPresets", "has no weapon template that could be loaded");
    if (gestureFaults > 0) return false;  // each fault is logged with the file and the field
    return CheckScreenData() && CheckOptionalData();
}

void BuildMainScene() {
    eng::Scene& scene = eng::Engine::Get().scene();
    eng::GameObject* sun = scene.CreateObject("Sun");
    sun->AddComponent<eng::DirectionalLight>();
    // From over the camera's shoulder, so the faces it sees are the lit ones.
    sun->transform().SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
    // The screens come first: the game shows the menu before its first frame tick. Their canvases are
    // drawn over the window by the UI overlay, so the interface needs no camera of its own.
    ScreensManager::Instance();
    // Sound next, so that the music and the stored switches are in place for the menu.
    SoundManager::Instance();
    // The social and attribution SDKs start with the game.
    scene.CreateObject("SocialAnalytics")->AddComponent<SocialAnalytics>();
    scene.CreateObject("AttributionAnalytics")->AddComponent<AttributionAnalytics>();
    // The hit sparks the weapons spawn where they strike.
    BuildHitParticles(scene, nullptr);
    // The managers; GameManager starts the game before its first frame tick.
    LevelManager::Instance();
    GameManager::Instance();
}

}  // namespace ink
