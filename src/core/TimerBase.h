#pragma once
// TimerBase: counts seconds up to endValue. Each tick adds its delta, tells OnTick (with the delta),
// and once the total reaches endValue stops the timer (back to 0, off the update list) and runs the
// OnComplete callbacks once; they are dropped afterwards, so a timer started again needs new ones
// (callbacks subscribed while the completion runs are kept for the next one). OnTick stays.
//
// Timer ticks on CustomUpdater's scaled list, UnscaledTimer on the real-time list. Start puts a timer
// on its list once, however often it is called; a timer deleted while on a list takes itself off.
// Not copyable: the lists know it by address.
#include "src/core/Event.h"
#include "src/core/ICustomUpdate.h"
#include "src/core/ITimer.h"

namespace ink {

class TimerBase : public ITimer, public ICustomUpdate {
public:
    explicit TimerBase(float time) : endValue(time) {}
    TimerBase(const TimerBase&) = delete;
    TimerBase& operator=(const TimerBase&) = delete;

    SubscriptionId SubscribeOnComplete(std::function<void()> callback) override;
    void UnsubscribeOnComplete(SubscriptionId id) override;
    SubscriptionId SubscribeOnTick(std::function<void(float)> callback) override;
    void UnsubscribeOnTick(SubscriptionId id) override;
    void Pause() override { isRunning = false; }
    void Resume() override { isRunning = true; }
    void CustomUpdate(float deltaTime) override;
    void Start() override;
    void Stop() override;

    void Reset(bool shouldRun);
    void SwitchRunningState(bool isActive) { isRunning = isActive; }
    // One tick of the whole length: a running timer completes at once.
    void Complete() { Tick(endValue); }

    bool IsRunning() const { return isRunning; }
    float EndValue() const { return endValue; }
    float CurrentValue() const { return currentValue; }

protected:
    void Tick(float delta);

    Event<> OnComplete;
    Event<float> OnTick;
    bool isRunning = false;
    float endValue;
    float currentValue = 0.0f;
};

}  // namespace ink
