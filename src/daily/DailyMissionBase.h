#pragma once
// One active daily mission: its progress towards a target and the reward it pays when claimed.
// Writing CurrentValue raises the events and has the manager store the whole set at once.
#include <functional>
#include <memory>
#include <string>

#include "src/core/Event.h"
#include "src/daily/DailyMissionSettings.h"

namespace ink {

class DailyMissionBase {
public:
    Event<> OnCompleted;  // once, when the value first reaches the target
    Event<DailyMissionBase&> OnRewardClaimed;
    Event<> OnMissionProgressChanged;

    int currentValue = 0;
    int targetValue = 1;
    bool isCompleted = false;

    int CurrentValue() const { return currentValue; }
    void SetCurrentValue(int value);
    std::string CurrentProgressText() const;
    float CurrentProgress() const;
    const DailyMissionSettings* MissionSettings() const { return missionSettings_.get(); }
    bool IsCompleted() const { return isCompleted; }
    int TargetValue() const { return targetValue; }
    // The kind this mission counts (Default when it has no settings).
    DailyMissionType Type() const;

    void AddValue(int value);
    // Pays the reward, then raises OnRewardClaimed (the manager removes and replaces the mission and
    // stores the set in the same step, so the payment and its record are written together).
    void ClaimRewardMission();
    // Completes the mission without raising OnCompleted (the rewarded-video skip).
    void SkipMission();
    void StartMission(int target);
    void ApplySettings(std::shared_ptr<const DailyMissionSettings> settings) {
        missionSettings_ = std::move(settings);
    }
    std::string ToString() const;

    // Called after every value change; the manager stores the set here.
    std::function<void()> onChanged;

private:
    std::shared_ptr<const DailyMissionSettings> missionSettings_;
};

}  // namespace ink
