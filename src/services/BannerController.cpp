/*
 * Switches the strip object on and off and keeps bannerEnabled in step with it, so that repeated
 * calls do nothing. Awake registers the first component as the instance, and OnDestroy takes it
 * back and drops the timers. StartCheckTimer drives the polling by arming a new timer each time
 * one completes.
 */
#include "src/services/BannerController.h"

#include "engine/app/Engine.h"
#include "src/core/DelayManager.h"
#include "src/services/AdvertisementManager.h"

namespace ink {

namespace {
eng::Ref<BannerController>& InstanceRef() {
    static eng::Ref<BannerController> instance;
    return instance;
}
}  // namespace

BannerController::~BannerController() = default;

BannerController* BannerController::Instance() {
    return InstanceRef().Get();
}

void BannerController::Awake() {
    if (BannerController* other = Instance(); other && other != this) {
        eng::Engine::Get().scene().Destroy(&gameObject());
        return;
    }
    eng::Engine::Get().scene().KeepAcrossLoads(&gameObject());
    InstanceRef() = this;
}

void BannerController::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here, and it must not clear the survivor's
    // registration.
    if (Instance() == this) InstanceRef() = nullptr;
    checkTimer_.reset();
    retiredTimer_.reset();
}

void BannerController::ShowBanner() {
    if (disable || bannerEnabled) return;
    if (eng::GameObject* back = bannerBack.Get()) back->SetActive(true);
    bannerEnabled = true;
}

void BannerController::HideBanner() {
    if (disable || !bannerEnabled) return;
    if (eng::GameObject* back = bannerBack.Get()) back->SetActive(false);
    bannerEnabled = false;
}

void BannerController::TryLoadBanner() {
    if (disable) return;
    AdvertisementManager* ads = AdvertisementManager::Instance();
    AdvertisementImplemantationBase* adapter = ads ? ads->CurrentAdvertisement() : nullptr;
    // A missing manager or adapter counts as no ready banner, so the strip goes up in that case
    // too.
    if (adapter && adapter->IsBannerReady()) return;
    if (eng::GameObject* back = bannerBack.Get()) back->SetActive(true);
    bannerEnabled = true;
    // The component may be gone when the delay ends, so the callback holds a reference it can test
    // instead of a bare this.
    eng::Ref<BannerController> self(this);
    DelayManager::Instance()->ExecuteInTime(kShowDelay, [self] {
        if (BannerController* banner = self.Get()) banner->ShowBanner();
    });
}

// From the second round on this runs inside the old timer's completion callback, and destroying
// that timer here would destroy the running lambda. Round 2 moves timer 1 to retiredTimer_; round
// 3 moves timer 2 there, which frees timer 1. The first check comes after kCheckSeconds, not at
// once.
void BannerController::StartCheckTimer() {
    // The timer that completes calls this again, so it is kept until the next round.
    retiredTimer_ = std::move(checkTimer_);
    checkTimer_ = std::make_unique<UnscaledTimer>(kCheckSeconds);
    // Capturing this works because the component owns both timers and resets them in OnDestroy.
    checkTimer_->SubscribeOnComplete([this] {
        TryLoadBanner();
        StartCheckTimer();
    });
    checkTimer_->Start();
}

}  // namespace ink
