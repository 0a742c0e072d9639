/*
 * Gives each ask its own shared flag, held by both the request and its callback, so Cancel or a
 * new Start silences the old callback.
 */
#include "src/ui/results/RewardedVideoRequest.h"

#include "engine/scene/Ref.h"
#include "src/services/AdvertisementManager.h"

namespace ink {

void RewardedVideoRequest::Start(eng::Component& owner, std::function<void(bool)> answer) {
    Cancel();
    auto pending = std::make_shared<bool>(true);
    pending_ = pending;
    eng::Ref<eng::Component> alive(&owner);
    AdvertisementManager::Instance()->ShowVideo(
        [pending, alive, answer = std::move(answer)](bool watched) {
            if (!*pending) return;
            *pending = false;
            // The flag is already cleared, so the answer may itself call Start.
            if (alive && answer) answer(watched);
        },
        "");
}

void RewardedVideoRequest::Cancel() {
    if (pending_) *pending_ = false;
    pending_.reset();
}

}  // namespace ink
