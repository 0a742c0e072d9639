/*
 * Keeps a mission's value, target and completed flag together. Progress and skips both go through
 * SetCurrentValue, which raises the events and then calls onChanged.
 */
#include "src/daily/DailyMissionBase.h"

#include <fmt/format.h>

#include "src/core/IntMath.h"
#include "src/daily/DailyAnalytics.h"
#include "src/game/GameResourcesManager.h"

namespace ink {

void DailyMissionBase::SetCurrentValue(int value) {
    currentValue = value;
    if (value >= targetValue && !isCompleted) {
        // Set before the event, so a handler that writes the value again cannot raise OnCompleted
        // twice.
        isCompleted = true;
        OnCompleted.Invoke();
    }
    OnMissionProgressChanged.Invoke();
    // Comes last, so what gets stored already has the new value and flag.
    if (onChanged) onChanged();
}

std::string DailyMissionBase::CurrentProgressText() const {
    return fmt::format("{}/{}", currentValue, targetValue);
}

float DailyMissionBase::CurrentProgress() const {
    // Avoids dividing by zero: a target of 0 counts as full. Otherwise 3 of 4 gives 0.75, and the
    // result is not capped at 1.
    if (targetValue <= 0) return 1.0f;
    return static_cast<float>(currentValue) / static_cast<float>(targetValue);
}

DailyMissionType DailyMissionBase::Type() const {
    return missionSettings_ ? missionSettings_->DailyMissionType : DailyMissionType::Default;
}

void DailyMissionBase::AddValue(int value) {
    if (isCompleted) return;
    SetCurrentValue(AddClamped(currentValue, value));
}

void DailyMissionBase::ClaimRewardMission() {
    if (missionSettings_) {
        if (auto* resources = GameResourcesManager::Instance())
            resources->CollectReward(&missionSettings_->RewardCurrencyInfo);
        DailyAnalytics::ReportMissionClaimed(missionSettings_->DailyMissionType, missionSettings_->RewardCurrencyInfo);
    }
    OnRewardClaimed.Invoke(*this);
}

void DailyMissionBase::SkipMission() {
    // Setting the flag first makes SetCurrentValue pass over its completion branch, while the
    // progress event and onChanged still run.
    isCompleted = true;
    SetCurrentValue(targetValue);
}

// Raises no event and does not call onChanged, so the caller has to store the set.
void DailyMissionBase::StartMission(int target) {
    currentValue = 0;
    targetValue = target;
    isCompleted = false;
}

std::string DailyMissionBase::ToString() const {
    return fmt::format("Current: {}. Target: {}\nIsCompleted: {}. Text: {}", currentValue, targetValue,
                       isCompleted ? "True" : "False",
                       missionSettings_ ? missionSettings_->DailyMissionTarget : std::string());
}

}  // namespace ink
