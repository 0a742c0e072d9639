/*
 * Runs the base match flow, resetting bonus progress on start and passing on a win whatever the
 * argument.
 */
#include "src/fighters/BonusLevel.h"

#include "src/game/StatisticsManager.h"

namespace ink {

void BonusLevel::StartMatch() {
    Level::StartMatch();
    StatisticsManager::Instance().SetCurrentBonusLevelProgress(0);
}

void BonusLevel::FinishLevel(bool) {
    Level::FinishLevel(true);
}

}  // namespace ink
