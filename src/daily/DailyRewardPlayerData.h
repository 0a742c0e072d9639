#pragma once
// The player's place in the daily reward sequence, in its own save file.
#include "engine/time/DateTime.h"

namespace ink {

class DailyRewardPlayerData {
public:
    struct SaveKeys {
        static constexpr const char* FileName = "DailyRewardPlayerData.save";
        static constexpr const char* LastReceiveDateTime = "LAST_RECEIVE_DATE_TIME";
        static constexpr const char* NextToReceiveIndex = "NEXT_TO_RECEIVE_INDEX";
        static constexpr const char* LastSessionDateTime = "LAST_SESSION_DATE_TIME";
        static constexpr const char* DaysInGame = "DAYS_IN_GAME";
    };

    int nextToReceiveIndex = 0;
    eng::DateTime lastReceiveDateTime;
    eng::DateTime lastSessionDateTime;
    int daysInGame = 0;

    // Absent keys: received a day ago, index 0, the session now, no days.
    void LoadData();
    void SaveData() const;
    void DeleteData();
};

}  // namespace ink
