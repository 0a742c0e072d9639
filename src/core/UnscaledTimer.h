#pragma once
#include "src/core/TimerBase.h"

namespace ink {

// A timer that ticks with real time (CustomUpdater's real-time list), so slow motion and a time scale of 0 do
// not hold it.
class UnscaledTimer : public TimerBase {
public:
    explicit UnscaledTimer(float time) : TimerBase(time) {}
    ~UnscaledTimer() override;

    void Start() override;
    void Stop() override;
    // On the update list (started, and neither stopped nor completed since).
    bool IsRegistered() const { return registered_; }

private:
    bool registered_ = false;
};

}  // namespace ink
