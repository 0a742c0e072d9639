#pragma once
// RewardedVideoRequest: one rewarded-video ask of a screen, made safe for the screen. The answer is
// handed on at most once, and only while the request is still pending: after Cancel (the screen hid
// or was answered some other way) or once the owner is destroyed, a late answer does nothing.
// AdvertisementManager answers every ask exactly once, a silent network included.
//
//   video_.Start(*this, [this](bool watched) { ... });
//   ...
//   video_.Cancel();  // in Hide
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

namespace ink {

class RewardedVideoRequest {
public:
    RewardedVideoRequest() = default;
    RewardedVideoRequest& operator=(const RewardedVideoRequest&) { return *this; }
    ~RewardedVideoRequest() { Cancel(); }

    // Cancels a pending request first. answer(true) when the reward was earned.
    void Start(eng::Component& owner, std::function<void(bool)> answer);
    void Cancel();
    bool IsPending() const { return pending_ && *pending_; }

private:
    eng::Fresh<std::shared_ptr<bool>> pending_;  // a copy (a cloned screen) starts with nothing pending
};

}  // namespace ink
