/*
 * Adds up frame deltas while the timer runs; reaching the end value leads to a stop and then the
 * completion callbacks.
 */
#include "src/core/TimerBase.h"

namespace ink {

ITimer::SubscriptionId TimerBase::SubscribeOnComplete(std::function<void()> callback) {
    return OnComplete.Subscribe(std::move(callback));
}

void TimerBase::UnsubscribeOnComplete(SubscriptionId id) {
    OnComplete.Unsubscribe(id);
}

ITimer::SubscriptionId TimerBase::SubscribeOnTick(std::function<void(float)> callback) {
    return OnTick.Subscribe(std::move(callback));
}

void TimerBase::UnsubscribeOnTick(SubscriptionId id) {
    OnTick.Unsubscribe(id);
}

void TimerBase::CustomUpdate(float deltaTime) {
    if (isRunning) Tick(deltaTime);
}

void TimerBase::Start() {
    isRunning = true;
    currentValue = 0.0f;
}

void TimerBase::Stop() {
    isRunning = false;
    currentValue = 0.0f;
}

void TimerBase::Reset(bool shouldRun) {
    isRunning = shouldRun;
    currentValue = 0.0f;
}

void TimerBase::Tick(float delta) {
    currentValue += delta;
    OnTick.Invoke(delta);
    if (currentValue >= endValue) {
        // Stop is virtual, so a derived timer leaves its update list here. It comes before the
        // callbacks, so a callback that calls Start keeps its restart.
        Stop();
        OnComplete.InvokeAndClear();
    }
}

}  // namespace ink
