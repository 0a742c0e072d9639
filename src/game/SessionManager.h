#pragma once
// Counts app launches and steps the play-time mission once per real minute, whatever the time scale.
#include "src/core/Event.h"
#include "src/core/ICustomUpdate.h"
#include "src/core/Singleton.h"

namespace ink {

class SessionManager : public Singleton<SessionManager>, public ICustomUpdate {
public:
    static constexpr int SecondsInMinutes = 60;

    // The first read of Instance() is the launch: it counts one session and starts the minute feed.
    SessionManager();
    ~SessionManager() override;
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    int SessionsCount() const;
    void SetSessionsCount(int value);

    // Whether the daily reward screen was offered in this run (memory only).
    bool IsDailyRewardWasShowed = false;

    // Raised once per real minute of play; the daily missions count their play-time mission on it.
    Event<> PlayTimeStepEvent;

    float gameStartTime() const { return gameStartTime_; }

    // Real-time list of CustomUpdater. At most one step per call, so a long absence (the app in the
    // background) counts as one minute, not as all the minutes it lasted.
    void CustomUpdate(float deltaTime) override;

private:
    float gameStartTime_ = 0.0f;
    float minutesUpdater_ = 0.0f;
};

}  // namespace ink
