/*
 * Moves the player's reward dates and counters between memory and one save file, under the same
 * four keys both ways. The current time, read once, serves as the base for the dates that have no
 * saved value.
 */
#include "src/daily/DailyRewardPlayerData.h"

#include <algorithm>

#include "engine/platform/LocalClock.h"
#include "engine/save/SaveFiles.h"

namespace ink {

using eng::SaveFiles;

void DailyRewardPlayerData::LoadData() {
    const eng::DateTime now = eng::LocalClock::Now();
    // Dated yesterday by default, so a new player does not count as having received today's
    // reward.
    lastReceiveDateTime =
        SaveFiles::Load<eng::DateTime>(SaveKeys::LastReceiveDateTime, now.AddDays(-1), SaveKeys::FileName);
    // A negative index would read before the sequence.
    nextToReceiveIndex = std::max(0, SaveFiles::Load<int>(SaveKeys::NextToReceiveIndex, 0, SaveKeys::FileName));
    lastSessionDateTime = SaveFiles::Load<eng::DateTime>(SaveKeys::LastSessionDateTime, now, SaveKeys::FileName);
    daysInGame = std::max(0, SaveFiles::Load<int>(SaveKeys::DaysInGame, 0, SaveKeys::FileName));
}

void DailyRewardPlayerData::SaveData() const {
    SaveFiles::Save(SaveKeys::LastReceiveDateTime, lastReceiveDateTime, SaveKeys::FileName);
    SaveFiles::Save(SaveKeys::NextToReceiveIndex, nextToReceiveIndex, SaveKeys::FileName);
    SaveFiles::Save(SaveKeys::LastSessionDateTime, lastSessionDateTime, SaveKeys::FileName);
    SaveFiles::Save(SaveKeys::DaysInGame, daysInGame, SaveKeys::FileName);
}

// Only the file goes: the fields keep their values, and a later SaveData would write them back.
void DailyRewardPlayerData::DeleteData() {
    SaveFiles::DeleteFile(SaveKeys::FileName);
}

}  // namespace ink
