#pragma once
#include "src/core/TimerBase.h"

namespace ink {

// A timer that ticks with the frame's scaled time (CustomUpdater's scaled list).
class Timer : public TimerBase {
public:
    explicit Timer(float time) : TimerBase(time) {}
    ~Timer() override;

    void Start() override;
    void Stop() override;
    // On the update list (started, and neither stopped nor completed since).
    bool IsRegistered() const { return registered_; }

private:
    bool registered_ = false;
};

}  // namespace ink
