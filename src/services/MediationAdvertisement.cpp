/*
 * Sends show, load and readiness calls to the SDK with the unit ids from the settings, and leads
 * its events back through OnSdkEvent to the stored callbacks. Initialize has to come before the
 * first show, since it installs the listener that brings the answers. There is one callback slot
 * for videos and one for interstitials, and answering empties the slot. Deferred work reaches the
 * adapter through a weak copy of self_, which expires in the destructor.
 */
#include "src/services/MediationAdvertisement.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/MainThread.h"
#include "src/services/AdEventTap.h"

namespace ink {

using eng::MediationEvent;

// The SDK must not be null: apart from the destructor, the methods use it without a test.
MediationAdvertisement::MediationAdvertisement(std::unique_ptr<eng::MediationSdk> sdk,
                                               MediationSettings settings)
    : _mediationSettings(std::move(settings)),
      self_(std::make_shared<MediationAdvertisement*>(this)),
      sdk_(std::move(sdk)) {}

MediationAdvertisement::~MediationAdvertisement() {
    // Stop the SDK's thread first; events it still posts find the adapter gone.
    if (sdk_) sdk_->SetListener(nullptr);
    // Expires the weak pointers before the SDK is destroyed, so callbacks that run during or after
    // its teardown find no adapter.
    self_.reset();
    sdk_.reset();
}

bool MediationAdvertisement::IsVideoReady() const {
    return sdk_->IsRewardedAdReady(_mediationSettings.RewardedAdUnitId);
}

bool MediationAdvertisement::IsInterstitialReady() const {
    return sdk_->IsInterstitialReady(_mediationSettings.InterstitialAdUnitId);
}

void MediationAdvertisement::Initialize(std::function<void()> callback) {
    _initializeCallback = std::move(callback);
    // Only whether a key is there; the key itself stays out of every log.
    eng::Log::Info("Ad mediation: {}", _mediationSettings.Describe());
    sdk_->SetSdkKey(_mediationSettings.MediationSdkKey);
    // Listening before the start, so that an SDK quick to answer is not missed.
    std::weak_ptr<MediationAdvertisement*> weak = self_;
    // Runs on the SDK's thread and therefore only posts. The unit id is copied because the
    // reference need not outlast the call. An event for which AdEventTap::Pass returns false does
    // not go on to OnSdkEvent.
    sdk_->SetListener([weak](MediationEvent event, const std::string& adUnitId) {
        eng::MainThread::Post([weak, event, adUnitId] {
            if (auto self = weak.lock())
                if (AdEventTap::Pass(event, adUnitId)) (*self)->OnSdkEvent(event, adUnitId);
        });
    });
    // The tap's own way in. It calls OnSdkEvent directly, without posting or asking Pass again, so
    // it has to be used on the main thread.
    AdEventTap::SetTarget([weak](MediationEvent event, const std::string& adUnitId) {
        if (auto self = weak.lock()) (*self)->OnSdkEvent(event, adUnitId);
    });
    sdk_->InitializeSdk();
    if (!_mediationSettings.BannerAdUnitId.empty()) {
        sdk_->CreateBanner(_mediationSettings.BannerAdUnitId, _mediationSettings.BannerPosition);
        const glm::vec4& c = _mediationSettings.BannerBackgroundColor;
        sdk_->SetBannerBackgroundColor(_mediationSettings.BannerAdUnitId, eng::Color(c.r, c.g, c.b, c.a));
    }
}

void MediationAdvertisement::ShowVideo(ShowCallback callback) {
    // Stored before the SDK is called, so an event that comes back quickly finds the callback in
    // place.
    _rewardedVideoCallback = std::move(callback);
    // Marks this show as a new one, so that a grace check still waiting from the previous video no
    // longer matches.
    ++videoShow_;
    sdk_->ShowRewardedAd(_mediationSettings.RewardedAdUnitId);
}

void MediationAdvertisement::ShowInterstitial(ShowCallback callback) {
    _interstitialCallback = std::move(callback);
    sdk_->ShowInterstitial(_mediationSettings.InterstitialAdUnitId);
}

void MediationAdvertisement::ShowBanner() {
    sdk_->ShowBanner(_mediationSettings.BannerAdUnitId);
}

void MediationAdvertisement::HideBanner() {
    sdk_->HideBanner(_mediationSettings.BannerAdUnitId);
}

void MediationAdvertisement::LoadVideo() {
    sdk_->LoadRewardedAd(_mediationSettings.RewardedAdUnitId);
}

void MediationAdvertisement::LoadInterstitial() {
    sdk_->LoadInterstitial(_mediationSettings.InterstitialAdUnitId);
}

// The slot is emptied before the callback runs, because the callback may start another video and
// store a new one there. The explicit nullptr is needed since a moved-from std::function has an
// unspecified state. A second answer to the same show finds the slot empty and does nothing.
void MediationAdvertisement::AnswerVideo(bool result) {
    auto callback = std::move(_rewardedVideoCallback);
    _rewardedVideoCallback = nullptr;
    if (callback) callback(result);
}

void MediationAdvertisement::AnswerInterstitial(bool result) {
    auto callback = std::move(_interstitialCallback);
    _interstitialCallback = nullptr;
    if (callback) callback(result);
}

void MediationAdvertisement::OnSdkEvent(MediationEvent event, const std::string&) {
    switch (event) {
        case MediationEvent::Initialized:
            if (initialised_) return;  // a second start report changes nothing
            initialised_ = true;
            // The game's callback runs before the debugger opens, and moving it into a local
            // releases what it captured when the block ends.
            if (auto callback = std::move(_initializeCallback)) callback();
            if (_mediationSettings.UseDubug) sdk_->ShowMediationDebugger();
            return;
        // Interstitials are answered false even when they were shown to the end, so their answer
        // says only that the ad is over.
        case MediationEvent::InterstitialDisplayFailed:
        case MediationEvent::InterstitialHidden:
            AnswerInterstitial(false);
            return;
        case MediationEvent::RewardedDisplayFailed:
            AnswerVideo(false);
            return;
        // Answers at once, without waiting for the video to close. The RewardedHidden that follows
        // finds no callback and returns.
        case MediationEvent::RewardedReceivedReward:
            AnswerVideo(true);
            return;
        case MediationEvent::RewardedHidden: {
            if (!_rewardedVideoCallback) return;
            // The reward may still be on its way; without it by then, the video counts as not watched.
            std::weak_ptr<MediationAdvertisement*> weak = self_;
            // Suppose video 1 closes and video 2 starts within the grace time: the check holds 1,
            // videoShow_ is 2, and video 2 keeps its callback. If the reward for video 1 arrives
            // after 0.4 seconds instead, the numbers match but the slot is already empty, so the
            // late false goes nowhere.
            const unsigned show = videoShow_;
            eng::MainThread::PostAfter(kRewardGraceSeconds, [weak, show] {
                if (auto self = weak.lock())
                    if ((*self)->videoShow_ == show) (*self)->AnswerVideo(false);
            });
            return;
        }
        // Listed one by one without a default, so compilers that check enum switches can warn when
        // an event is added.
        case MediationEvent::InterstitialLoaded:
        case MediationEvent::InterstitialLoadFailed:
        case MediationEvent::RewardedLoaded:
        case MediationEvent::RewardedLoadFailed:
        case MediationEvent::RewardedDisplayed:
        case MediationEvent::RewardedClicked:
            return;  // the manager's retry loop polls readiness
    }
}

}  // namespace ink
