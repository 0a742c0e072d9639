#pragma once
#include "engine/time/DateTime.h"
#include "src/idle/IdleCardTypes.h"

namespace ink {

// The player's card levels and the start of the current passive-income period, in "IdleData.save".
// Loaded on construction; written only by SaveData (the controller saves when the app is paused).
class IdlePlayerData {
public:
    struct SaveKeys {
        static constexpr const char* FileName = "IdleData.save";
        static constexpr const char* ForceLevel = "FORCE_LEVEL";
        static constexpr const char* SpeedLevel = "SPEED_LEVEL";
        static constexpr const char* MoneyLevel = "MONEY_LEVEL";
        static constexpr const char* LastReceiveIncomeTime = "LAST_RECEIVE_INCOME_TIME";
    };

    int forceLevel = 0;
    int speedLevel = 0;
    int moneyLevel = 0;
    eng::DateTime lastReceivePassiveIncomeTime;

    IdlePlayerData() { LoadData(); }

    // Absent levels read 0; an absent income time reads as now.
    void LoadData();
    void SaveData() const;
    void DeleteData();

    // -1 for a value outside the enumeration.
    int GetLevelNumber(IdleCardTypes type) const;
    void AddLevel(IdleCardTypes type);
    // Used when a stored level is out of the card's range.
    void SetLevelNumber(IdleCardTypes type, int level);
};

}  // namespace ink
