#pragma once
#include <cstdint>
#include <functional>

namespace ink {

// A count-up timer that reports each tick and its completion.
class ITimer {
public:
    using SubscriptionId = std::uint64_t;  // 0: nothing was subscribed

    virtual ~ITimer() = default;
    virtual SubscriptionId SubscribeOnComplete(std::function<void()> callback) = 0;
    virtual void UnsubscribeOnComplete(SubscriptionId id) = 0;
    virtual SubscriptionId SubscribeOnTick(std::function<void(float)> callback) = 0;
    virtual void UnsubscribeOnTick(SubscriptionId id) = 0;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
};

}  // namespace ink
