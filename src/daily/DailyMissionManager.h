#pragma once
// DailyMissionManager: the day's set of missions, drawn from the catalogue (Data/DailyMissionsData) on
// the first start of a calendar day and kept, with its progress, in the default save file. Game code
// reports progress by type through AddValueToMission; a claimed mission pays, leaves the set and (while
// the missions screen listens) is replaced by a type not in the set.
//
// A set left smaller by claims without a replacement (the catalogue used up) stays as it is until
// the next day, so a restart never hands out a claimed mission again.
//
// Dates: the set is today's when it was drawn on today's calendar date (year included). A set drawn
// on a later date than now (the clock set back) is kept, so turning the clock back and forth never
// draws a second set for one day.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Fresh.h"
#include "src/core/Event.h"
#include "src/core/SingletonComponent.h"
#include "src/daily/DailyMissionBase.h"
#include "src/daily/DailyMissionSettings.h"
#include "src/economy/CurrencyType.h"

namespace ink {

class DailyMissionManager : public SingletonComponent<DailyMissionManager> {
public:
    ENG_COMPONENT(DailyMissionManager)

    using MissionMap = std::map<DailyMissionType, std::shared_ptr<DailyMissionBase>>;

    Event<> OnAnyMissionCompleted;
    Event<DailyMissionBase&> OnNewMissionAdded;

    // From Data/DailyMissionsData on Initialize; a test may set its own before StartMissions.
    std::shared_ptr<const DailyMissionsData> data;

    const MissionMap& ActiveMissions() const { return activeMissions; }
    // The active mission of that type, or null (reading never adds an entry).
    DailyMissionBase* FindMission(DailyMissionType type) const;
    // Whether some active mission is completed and waits for its claim (the menu's badge).
    bool HasClaimableMission() const;
    int DailyMissionsCount() const { return data ? data->dailyMissionsCount : 0; }

    void AddValueToMission(DailyMissionType type, int additionalValue);
    void StartMissions();
    DailyMissionBase* ActivateMission(DailyMissionType type);
    void ReloadMissions();
    void LoadMissions();
    void SaveMissions();
    void ApplySettingsToMissions();
    void SubscribeOnMissions();
    void UnSubscribeFromMission();
    std::string PrintActiveMissions() const;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { retired_.clear(); }

private:
    std::shared_ptr<const DailyMissionSettings> SettingsOf(DailyMissionType type) const;
    void OnMissionClaimed(DailyMissionBase& mission);
    void OnCurrencyChanged(CurrencyType currencyType, int added);
    void Listen();
    void StopListening();

    // The day's set and its state: a clone starts without them, as a fresh manager.
    eng::Fresh<MissionMap> activeMissions;
    eng::Fresh<bool> started_{false};
    eng::Fresh<bool> listening_{false};
    eng::Fresh<bool> initialized_{false};
    // Claimed missions, kept until the next frame: a claim is booked from inside the mission's own
    // event, which must not outlive its mission.
    eng::Fresh<std::vector<std::shared_ptr<DailyMissionBase>>> retired_;

};

}  // namespace ink
