/*
 * Feeds the missions bar from the claim count kept by StatisticsManager and stores no copy of its
 * own, so a read after a write goes through the same place.
 */
#include "src/daily/DailyMissionsProgressController.h"

#include "src/game/StatisticsManager.h"

namespace ink {

int DailyMissionsProgressController::CurrentProgress() const {
    return StatisticsManager::Instance().CurrentCompletedDailyMissionsCount();
}

void DailyMissionsProgressController::SetCurrentProgress(int value) {
    StatisticsManager::Instance().SetCurrentCompletedDailyMissionsCount(value);
}

// The callback runs before this returns, whether or not a bar is set.
void DailyMissionsProgressController::ApplyNextValue(float nextProgressValue,
                                                     std::function<void()> applyCallback) {
    if (eng::Image* bar = resultProgress.Get()) bar->SetFillAmount(nextProgressValue);
    if (applyCallback) applyCallback();
}

}  // namespace ink
