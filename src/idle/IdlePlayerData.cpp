/*
 * Keeps the three card levels and the income start in memory and moves them to and from one save
 * file, each under its own key. Changes made by AddLevel or SetLevelNumber reach the file only
 * when SaveData is called.
 */
#include "src/idle/IdlePlayerData.h"

#include "engine/platform/LocalClock.h"
#include "engine/save/SaveFiles.h"

namespace ink {

using eng::SaveFiles;

void IdlePlayerData::LoadData() {
    forceLevel = SaveFiles::Load<int>(SaveKeys::ForceLevel, 0, SaveKeys::FileName);
    speedLevel = SaveFiles::Load<int>(SaveKeys::SpeedLevel, 0, SaveKeys::FileName);
    moneyLevel = SaveFiles::Load<int>(SaveKeys::MoneyLevel, 0, SaveKeys::FileName);
    // With now as the fallback, a player without a stored time starts at zero elapsed income, not
    // at a huge absence.
    lastReceivePassiveIncomeTime = SaveFiles::Load<eng::DateTime>(SaveKeys::LastReceiveIncomeTime,
                                                                  eng::LocalClock::Now(), SaveKeys::FileName);
}

void IdlePlayerData::SaveData() const {
    SaveFiles::Save(SaveKeys::ForceLevel, forceLevel, SaveKeys::FileName);
    SaveFiles::Save(SaveKeys::SpeedLevel, speedLevel, SaveKeys::FileName);
    SaveFiles::Save(SaveKeys::MoneyLevel, moneyLevel, SaveKeys::FileName);
    SaveFiles::Save(SaveKeys::LastReceiveIncomeTime, lastReceivePassiveIncomeTime, SaveKeys::FileName);
}

void IdlePlayerData::DeleteData() {
    // Removes only the file. The values in memory stay, and a later SaveData would write them
    // back.
    SaveFiles::DeleteFile(SaveKeys::FileName);
}

int IdlePlayerData::GetLevelNumber(IdleCardTypes type) const {
    switch (type) {
        case IdleCardTypes::Force:
            return forceLevel;
        case IdleCardTypes::Speed:
            return speedLevel;
        case IdleCardTypes::Money:
            return moneyLevel;
    }
    return -1;
}

// Applies no upper limit; the caller must know that a next level exists.
void IdlePlayerData::AddLevel(IdleCardTypes type) {
    switch (type) {
        case IdleCardTypes::Force:
            ++forceLevel;
            break;
        case IdleCardTypes::Speed:
            ++speedLevel;
            break;
        case IdleCardTypes::Money:
            ++moneyLevel;
            break;
    }
}

void IdlePlayerData::SetLevelNumber(IdleCardTypes type, int level) {
    switch (type) {
        case IdleCardTypes::Force:
            forceLevel = level;
            break;
        case IdleCardTypes::Speed:
            speedLevel = level;
            break;
        case IdleCardTypes::Money:
            moneyLevel = level;
            break;
    }
}

}  // namespace ink
