/*
 * Polls the mission manager and mirrors its claimable state onto the badge object. Without a
 * manager the badge is hidden; without a badge object the tick does nothing.
 */
#include "src/daily/MissionsBadge.h"

#include "src/daily/DailyMissionManager.h"

namespace ink {

bool MissionsBadge::IsShown() const {
    const eng::GameObject* b = badge.Get();
    return b && b->activeSelf();
}

void MissionsBadge::Update() {
    eng::GameObject* b = badge.Get();
    if (!b) return;
    const DailyMissionManager* manager = DailyMissionManager::InstanceIfCreated();
    const bool claimable = manager && manager->HasClaimableMission();
    if (b->activeSelf() != claimable) b->SetActive(claimable);
}

}  // namespace ink
