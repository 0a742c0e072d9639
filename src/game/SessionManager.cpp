/*
 * Counts one session for each construction and then raises a play-time event about once a minute.
 * The constructor registers the object with CustomUpdater, which drives CustomUpdate; the
 * destructor takes it off again. The count lives in the save file, the clock only in memory.
 */
#include "src/game/SessionManager.h"

#include "engine/save/SaveFiles.h"
#include "engine/time/Time.h"
#include "src/core/CustomUpdater.h"
#include "src/core/IntMath.h"
#include "src/game/StatisticsManager.h"

namespace ink {

SessionManager::SessionManager() {
    gameStartTime_ = minutesUpdater_ = eng::Time::realtimeSinceStartup();
    if (CustomUpdater* updater = CustomUpdater::Instance()) updater->RegisterUnscaled(this);
    SetSessionsCount(AddClamped(SessionsCount(), 1));
}

SessionManager::~SessionManager() {
    // At shutdown the dispatcher may already be gone; then there is nothing to leave.
    if (CustomUpdater* updater = CustomUpdater::InstanceIfCreated()) updater->UnregisterUnscaled(this);
}

int SessionManager::SessionsCount() const {
    return eng::SaveFiles::Load<int>(StatisticsManager::Keys::SessionsCount, 0);
}

void SessionManager::SetSessionsCount(int value) {
    eng::SaveFiles::Save(StatisticsManager::Keys::SessionsCount, value);
}

void SessionManager::CustomUpdate(float) {
    const float now = eng::Time::realtimeSinceStartup();
    // The wait restarts from now, not from the missed mark: a step raised at 60.4 s puts the next
    // one after 120.4 s.
    if (now - minutesUpdater_ <= static_cast<float>(SecondsInMinutes)) return;
    minutesUpdater_ = now;
    PlayTimeStepEvent.Invoke();
}

}  // namespace ink
