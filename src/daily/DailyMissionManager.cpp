#include "src/daily/DailyMissionManager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Random.h"
#include "engine/save/SaveFiles.h"
#include "src/core/EnumUtils.h"
#include "src/core/IntMath.h"
#include "src/economy/ShopManager.h"
#include "src/game/DataAssets.h"
#include "src/game/SessionManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {

namespace {
using Keys = StatisticsManager::Keys;

// A stored mission is kept only when it is whole: a known type, a target of at least 1 and a value
// that is not negative. Anything else is dropped (and the set redrawn), never half read.
bool ReadStoredMission(const nlohmann::json& j, DailyMissionType& type, DailyMissionBase& mission) {
    if (!j.is_object()) return false;
    const auto typeIt = j.find("type");
    const auto valueIt = j.find("currentValue");
    const auto targetIt = j.find("targetValue");
    const auto doneIt = j.find("isCompleted");
    if (typeIt == j.end() || !typeIt->is_number_integer() || valueIt == j.end() ||
        !valueIt->is_number_integer() || targetIt == j.end() || !targetIt->is_number_integer() ||
        doneIt == j.end() || !doneIt->is_boolean())
        return false;
    const auto typeValue = typeIt->get<long long>();
    const auto value = valueIt->get<long long>();
    const auto target = targetIt->get<long long>();
    if (typeValue <= 0 || typeValue > static_cast<int>(DailyMissionType::GemsCollection)) return false;
    if (value < 0 || value > std::numeric_limits<int>::max() || target < 1 || target > std::numeric_limits<int>::max()) return false;
    type = static_cast<DailyMissionType>(typeValue);
    mission.currentValue = static_cast<int>(value);
    mission.targetValue = static_cast<int>(target);
    mission.isCompleted = doneIt->get<bool>();
    return true;
}
}  // namespace

DailyMissionBase* DailyMissionManager::FindMission(DailyMissionType type) const {
    const auto it = activeMissions.find(type);
    return it == activeMissions.end() ? nullptr : it->second.get();
}

bool DailyMissionManager::HasClaimableMission() const {
    for (const auto& [type, mission] : activeMissions)
        if (mission->IsCompleted()) return true;
    return false;
}

void DailyMissionManager::Initialize() {
    if (!data) data = DataAssets::LoadRequired<DailyMissionsData>(DailyMissionsData::kAssetPath);
    if (!data) data = std::make_shared<DailyMissionsData>();  // logged; no missions then
    initialized_ = true;
    Listen();
    // Play time: the session steps once per real minute. Held for the run (both live as long as the
    // engine), and it finds the manager afresh, so it never reaches a destroyed one.
    SessionManager::Instance().PlayTimeStepEvent.Subscribe([] {
        if (DailyMissionManager* manager = DailyMissionManager::InstanceIfCreated())
            if (manager->listening_) manager->AddValueToMission(DailyMissionType::PlayTime, 1);
    });
    StartMissions();
}

void DailyMissionManager::OnEnable() {
    if (initialized_) Listen();
}

void DailyMissionManager::OnDisable() {
    StopListening();
}

void DailyMissionManager::Listen() {
    if (listening_) return;
    if (ShopManager* shop = ShopManager::Instance())
        shop->OnCurrencyValueChanged.Subscribe(
            this, [this](CurrencyType type, int, int added) { OnCurrencyChanged(type, added); });
    listening_ = true;
}

void DailyMissionManager::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (ShopManager* shop = ShopManager::InstanceIfCreated()) shop->OnCurrencyValueChanged.Unsubscribe(this);
}

void DailyMissionManager::OnCurrencyChanged(CurrencyType currencyType, int added) {
    if (added <= 0) return;
    switch (currencyType) {
        case CurrencyType::Keys:
            AddValueToMission(DailyMissionType::KeysCollection, added);
            break;
        case CurrencyType::Coins:
            AddValueToMission(DailyMissionType::CoinsCollection, added);
            break;
        case CurrencyType::Gems:
            AddValueToMission(DailyMissionType::GemsCollection, added);
            break;
    }
}

void DailyMissionManager::AddValueToMission(DailyMissionType type, int additionalValue) {
    DailyMissionBase* mission = FindMission(type);
    if (!mission || mission->IsCompleted()) return;
    mission->AddValue(additionalValue);
}

std::shared_ptr<const DailyMissionSettings> DailyMissionManager::SettingsOf(DailyMissionType type) const {
    if (!data) return nullptr;
    for (const auto& settings : data->availableMissionsSettings)
        if (settings->DailyMissionType == type) return settings;
    return nullptr;
}

void DailyMissionManager::StartMissions() {
    UnSubscribeFromMission();
    auto& statistics = StatisticsManager::Instance();
    const eng::DateTime now = eng::LocalClock::Now();
    const eng::DateTime drawn = statistics.LastActiveDailyMissionDate();
    // Today's set, or one drawn "later" than now: the clock went back, and a fresh draw would give
    // the player a second set for a day.
    if (now.Date() <= drawn.Date()) {
        LoadMissions();
        ApplySettingsToMissions();
    } else {
        statistics.SetLastActiveDailyMissionDate(now);
        ReloadMissions();
    }
    UnSubscribeFromMission();
    SubscribeOnMissions();
    started_ = true;
}

void DailyMissionManager::LoadMissions() {
    activeMissions.clear();
    const nlohmann::json* stored = eng::SaveFiles::FindJson(Keys::LastActiveMissions);
    bool broken = stored && !stored->is_array();
    if (stored && stored->is_array())
        for (const nlohmann::json& entry : *stored) {
            DailyMissionType type = DailyMissionType::Default;
            auto mission = std::make_shared<DailyMissionBase>();
            if (!ReadStoredMission(entry, type, *mission) || activeMissions.count(type) || !SettingsOf(type)) {
                broken = true;
                continue;
            }
            activeMissions.emplace(type, std::move(mission));
        }
    if (broken) eng::Log::Warning("the stored daily missions were damaged; a new set is drawn");
    // A set that claims have left smaller is today's all the same: drawing it afresh would hand the
    // claimed missions out again (and restart the day's count). Only a missing or damaged set is drawn.
    if (broken || !stored) ReloadMissions();
}

void DailyMissionManager::ApplySettingsToMissions() {
    for (auto& [type, mission] : activeMissions) mission->ApplySettings(SettingsOf(type));
}

void DailyMissionManager::ReloadMissions() {
    UnSubscribeFromMission();
    activeMissions.clear();
    StatisticsManager::Instance().SetCurrentCompletedDailyMissionsCount(0);
    std::vector<DailyMissionType> types;
    if (data)
        for (const auto& settings : data->availableMissionsSettings) types.push_back(settings->DailyMissionType);
    for (int i = static_cast<int>(types.size()); i > 1;) {
        const int j = eng::Random::Range(0, i);
        --i;
        std::swap(types[j], types[i]);
    }
    // The game's random source starts alike on every launch and the draw comes early in it, so the
    // shuffle alone would give the same set every day: the day's number turns the shuffled list.
    if (!types.empty()) {
        const auto day = eng::LocalClock::Now().Date().SecondsSinceMin() / eng::DateTime::kSecondsPerDay;
        std::rotate(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(day % static_cast<long long>(types.size())),
                    types.end());
    }
    const int count = std::min(DailyMissionsCount(), static_cast<int>(types.size()));
    for (int i = 0; i < count; ++i) ActivateMission(types[i]);
    SaveMissions();
}

DailyMissionBase* DailyMissionManager::ActivateMission(DailyMissionType type) {
    UnSubscribeFromMission();
    auto settings = SettingsOf(type);
    auto mission = std::make_shared<DailyMissionBase>();
    mission->StartMission(settings ? eng::Random::Range(settings->MinValue, settings->MaxValue) : 1);
    mission->ApplySettings(std::move(settings));
    DailyMissionBase* raw = mission.get();
    activeMissions[type] = std::move(mission);
    SubscribeOnMissions();
    return raw;
}

void DailyMissionManager::SaveMissions() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [type, mission] : activeMissions)
        list.push_back({{"type", static_cast<int>(type)},
                        {"currentValue", mission->currentValue},
                        {"targetValue", mission->targetValue},
                        {"isCompleted", mission->isCompleted}});
    eng::SaveFiles::SaveJson(Keys::LastActiveMissions, std::move(list));
}

void DailyMissionManager::SubscribeOnMissions() {
    for (auto& [type, mission] : activeMissions) {
        mission->OnCompleted.Subscribe(this, [this] { OnAnyMissionCompleted.Invoke(); });
        mission->OnRewardClaimed.Subscribe(this, [this](DailyMissionBase& m) { OnMissionClaimed(m); });
        mission->OnMissionProgressChanged.Subscribe(this, [] {});
        mission->onChanged = [this] { SaveMissions(); };
    }
}

void DailyMissionManager::UnSubscribeFromMission() {
    for (auto& [type, mission] : activeMissions) {
        while (mission->OnCompleted.Unsubscribe(this)) {
        }
        while (mission->OnRewardClaimed.Unsubscribe(this)) {
        }
        while (mission->OnMissionProgressChanged.Unsubscribe(this)) {
        }
        mission->onChanged = nullptr;
    }
}

void DailyMissionManager::OnMissionClaimed(DailyMissionBase& mission) {
    std::vector<DailyMissionType> candidates;
    if (data)
        for (const auto& settings : data->availableMissionsSettings)
            if (!activeMissions.count(settings->DailyMissionType)) candidates.push_back(settings->DailyMissionType);
    // Keep the claimed mission alive until its own raise has finished.
    std::shared_ptr<DailyMissionBase> keep;
    for (auto it = activeMissions.begin(); it != activeMissions.end(); ++it)
        if (it->second.get() == &mission) {
            keep = it->second;
            activeMissions.erase(it);
            break;
        }
    if (!keep) return;  // not one of ours (claimed twice): nothing to book
    keep->onChanged = nullptr;
    retired_.push_back(keep);
    auto& statistics = StatisticsManager::Instance();
    statistics.SetCurrentCompletedDailyMissionsCount(
        AddClamped(statistics.CurrentCompletedDailyMissionsCount(), 1));
    // Without a listening screen no replacement is drawn; with the catalogue used up there is none.
    if (!OnNewMissionAdded.empty() && !candidates.empty()) {
        const DailyMissionType next = candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))];
        if (DailyMissionBase* added = ActivateMission(next)) OnNewMissionAdded.Invoke(*added);
    }
    SaveMissions();
}

std::string DailyMissionManager::PrintActiveMissions() const {
    std::string text = "ActiveMissions:\n";
    for (const auto& [type, mission] : activeMissions)
        text += std::string(EnumUtils::ToString(type)) + ": " + mission->ToString() + "\n==================\n";
    return text;
}

}  // namespace ink
