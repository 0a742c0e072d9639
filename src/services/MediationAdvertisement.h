#pragma once
// MediationAdvertisement: the adapter between the advertisement manager and an ad-mediation SDK
// (eng::MediationSdk). It starts the SDK with the game's key, listens to its events, creates the
// banner, and turns the events of each shown ad into the one answer the manager expects.
//
// The SDK reports from its own thread; the adapter hands every event to the main thread, where the
// pending answers live, and drops events that arrive after it is gone. Only the first answer per
// shown ad counts. Networks may report a rewarded video's close just before its reward, so a close
// waits kRewardGraceSeconds for the reward before it answers false.
#include <memory>

#include "engine/platform/MediationSdk.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/MediationSettings.h"

namespace ink {

class MediationAdvertisement : public AdvertisementImplemantationBase {
public:
    static constexpr float kRewardGraceSeconds = 1.0f;  // real seconds

    MediationAdvertisement(std::unique_ptr<eng::MediationSdk> sdk, MediationSettings settings);
    ~MediationAdvertisement() override;

    bool IsVideoReady() const override;
    bool IsInterstitialReady() const override;
    bool IsBannerReady() const override { return true; }
    void Initialize(std::function<void()> callback) override;
    // Replaces an answer still pending; that caller is not answered.
    void ShowVideo(ShowCallback callback) override;
    void ShowInterstitial(ShowCallback callback) override;
    void ShowBanner() override;
    void HideBanner() override;
    void LoadVideo() override;
    void LoadInterstitial() override;
    void LoadBanner() override {}
    void OnApplicationPause(bool) override {}

    // Main thread: what one SDK event does.
    void OnSdkEvent(eng::MediationEvent event, const std::string& adUnitId);
    eng::MediationSdk& sdk() { return *sdk_; }

private:
    void AnswerVideo(bool result);
    void AnswerInterstitial(bool result);

    ShowCallback _rewardedVideoCallback;
    ShowCallback _interstitialCallback;
    std::function<void()> _initializeCallback;
    MediationSettings _mediationSettings;
    unsigned videoShow_ = 0;  // counts shown videos, so a late grace check knows its own
    bool initialised_ = false;
    // Events posted from the SDK's thread hold this weakly: once the adapter is gone they are dropped.
    std::shared_ptr<MediationAdvertisement*> self_;
    std::unique_ptr<eng::MediationSdk> sdk_;
};

}  // namespace ink
