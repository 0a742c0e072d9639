/*
 * Sits between the game's requests for ads and the adapter that shows them. Video and interstitial
 * shows pass through ShowGuarded, which records a pending show, and end in Answer, called by the
 * adapter or by Update on timeout. The completion then reports the result, starts the lock timer
 * and begins loading the next ad. Loading repeats on timers until the adapter says it is ready.
 * Initialize has to run first, since it supplies a fallback adapter and starts the first loads.
 */
#include "src/services/AdvertisementManager.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Reachability.h"
#include "engine/time/Time.h"
#include "src/services/AnalyticsKeys.h"

namespace ink {

using Ads = AnalyticsKeys::Ads;

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::Rewarded:
            return "Rewarded";
        case AdType::Banner:
            return "Banner";
        default:
            return "None";
    }
}

// One show's state, shared by pending_ and the adapter's callback. It can therefore outlive
// pending_ and still recognise an answer that comes after the timeout.
struct AdvertisementManager::PendingShow {
    AdType type = AdType::None;
    std::function<void(bool)> done;
    float deadline = 0.0f;  // unscaled time; 0: none
    bool answered = false;
    bool extraLogged = false;
};

AdvertisementManager::~AdvertisementManager() = default;

void AdvertisementManager::SetAdvertisement(std::unique_ptr<AdvertisementImplemantationBase> advertisement) {
    currentAdvertisement = std::move(advertisement);
}

void AdvertisementManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (!currentAdvertisement) currentAdvertisement = std::make_unique<DummyAdvertisement>();
    // The first loads wait for this callback, so nothing is requested before the adapter reports
    // that it has started.
    currentAdvertisement->Initialize([this] {
        TryLoadInterstitial();
        TryLoadVideo();
        TryLoadBanner();
    });
}

bool AdvertisementManager::HasInternet() const {
    return eng::Reachability::IsReachable();
}

bool AdvertisementManager::CanShowAd() const {
    // Without a timer no ad has finished yet, so the first interstitial is not held back.
    // ShowVideo does not ask this: rewarded videos start the lock but are not blocked by it.
    return !adLockerTimer || !adLockerTimer->IsRunning();
}

namespace {
void Report(const char* event, AdType type, const std::string& placement, const char* result,
            bool connection) {
    using P = AnalyticsKeys::Ads::Parameters;
    eng::Analytics::ReportEvent(event, {{P::AdType, AdTypeName(type)},
                                        {P::Placement, placement},
                                        {P::Result, result},
                                        {P::Connection, connection}});
    eng::Analytics::Flush();
}
}  // namespace

AdvertisementManager::AdvertisementManager(const AdvertisementManager&) = default;

void AdvertisementManager::ShowVideo(std::function<void(bool)> showCallback, const std::string& placement) {
    const bool ready = currentAdvertisement && currentAdvertisement->IsVideoReady();
    // Reported before any decision, so Success here means that a video was ready, not that it was
    // shown.
    Report(Ads::VideoAdsAvailable, AdType::Rewarded, placement,
           ready ? Ads::AdTryShowResult::Success : Ads::AdTryShowResult::NotAvailable, HasInternet());
    if (HasInternet() && ready && IsShowing()) {
        // One ad at a time: the one on its way keeps the screen.
        eng::Log::Warning("A rewarded video was asked for while another ad is showing; answered false");
    } else if (HasInternet() && ready) {
        AdShowStarted(AdType::Rewarded, placement);
        // The caller hears the result first, then come the report, the lock and the next load. The
        // lock starts for a false result too, including one from a timeout.
        ShowGuarded(AdType::Rewarded, [this, showCallback = std::move(showCallback), placement](bool result) {
            if (showCallback) showCallback(result);
            AdShowed(AdType::Rewarded, placement, result);
            AddAdLocker();
            TryLoadVideo();
        });
        // The callback now belongs to the guarded show; returning here keeps the false answer
        // below for requests that started no show.
        return;
    } else if (HasInternet()) {
        TryLoadVideo();
        ShowNoVideo();
    } else {
        ShowNoInternet();
    }
    if (showCallback) showCallback(false);
}

void AdvertisementManager::ShowInterstitial(const std::string& placement) {
    const bool ready = currentAdvertisement && currentAdvertisement->IsInterstitialReady();
    Report(Ads::VideoAdsAvailable, AdType::Interstitial, placement,
           ready ? Ads::AdTryShowResult::Success : Ads::AdTryShowResult::NotAvailable, HasInternet());
    // A request that finds nothing loaded only triggers a load; the interstitial is not shown
    // later on its own.
    if (!ready) {
        TryLoadInterstitial();
        return;
    }
    // Skipped without a word to the caller, because an interstitial request carries no callback.
    if (!CanShowAd() || IsShowing()) return;
    AdShowStarted(AdType::Interstitial, placement);
    ShowGuarded(AdType::Interstitial, [this, placement](bool result) {
        AdShowed(AdType::Interstitial, placement, result);
        AddAdLocker();
        TryLoadInterstitial();
    });
}

void AdvertisementManager::ShowGuarded(AdType adType, std::function<void(bool)> done) {
    auto show = std::make_shared<PendingShow>();
    show->type = adType;
    show->done = std::move(done);
    // A timeout of 90 set at unscaled time 10 gives a deadline of 100. With a timeout of zero or
    // less the deadline stays 0, which Update reads as no limit.
    if (answerTimeout > 0.0f) show->deadline = eng::Time::unscaledTime() + answerTimeout;
    // Must be set before the adapter is called. DummyAdvertisement answers inside the call, and
    // Answer could not clear a show that was stored only afterwards; IsShowing would then stay
    // true.
    pending_ = show;
    // The adapter's callback holds the show, so a late or second answer still finds it answered.
    auto answer = [this, show](bool result) { Answer(show, result); };
    if (adType == AdType::Rewarded)
        currentAdvertisement->ShowVideo(answer);
    else
        currentAdvertisement->ShowInterstitial(answer);
}

void AdvertisementManager::Answer(const std::shared_ptr<PendingShow>& show, bool result) {
    if (show->answered) {
        if (!show->extraLogged) {
            show->extraLogged = true;
            eng::Log::Warning("The ad network answered a {} ad again; the later answer is ignored",
                              AdTypeName(show->type));
        }
        return;
    }
    // The show is marked and pending_ released before done runs, so done can ask for another ad
    // without being turned away as a second one.
    show->answered = true;
    if (pending_ == show) pending_.reset();
    auto done = std::move(show->done);
    show->done = nullptr;
    if (done) done(result);
}

void AdvertisementManager::Update() {
    if (pending_ && pending_->deadline > 0.0f && eng::Time::unscaledTime() >= pending_->deadline) {
        eng::Log::Warning("The ad network did not answer a {} ad within {} s; counted as not watched",
                          AdTypeName(pending_->type), answerTimeout);
        // Answer takes its show by reference and resets pending_. Passing pending_ itself would
        // leave that reference null halfway through, so a separate copy is passed.
        std::shared_ptr<PendingShow> show = pending_;
        Answer(show, false);
    }
}

void AdvertisementManager::ShowBanner(const std::string& placement) {
    if (!currentAdvertisement) return;
    if (!currentAdvertisement->IsBannerReady()) currentAdvertisement->LoadBanner();
    AdShowStarted(AdType::Banner, placement);
    // Banners have no completion callback, so the reported result is simply whether one is ready
    // right after the load request.
    AdShowed(AdType::Banner, placement, currentAdvertisement->IsBannerReady());
    currentAdvertisement->ShowBanner();
}

void AdvertisementManager::HideBanner() {
    if (currentAdvertisement) currentAdvertisement->HideBanner();
}

void AdvertisementManager::AdShowStarted(AdType adType, const std::string& placement) {
    Report(Ads::VideoAdsStarted, adType, placement, Ads::AdShowedResult::Start, HasInternet());
}

void AdvertisementManager::AdShowed(AdType adType, const std::string& placement, bool isSuccess) {
    Report(Ads::VideoAdsWatch, adType, placement,
           isSuccess ? Ads::AdShowedResult::Watched : Ads::AdShowedResult::Canceled, HasInternet());
}

void AdvertisementManager::TryLoadVideo() {
    // A ready video ends the retry chain. Otherwise each round requests a load and arms a timer
    // that calls this method again, and stopping the previous timer keeps a single chain running
    // when callers overlap.
    if (!currentAdvertisement || currentAdvertisement->IsVideoReady()) return;
    if (rewardedVideoLoadTimer) rewardedVideoLoadTimer->Stop();
    currentAdvertisement->LoadVideo();
    // A new timer each round: the old one may be the one completing right now.
    auto timer = std::make_unique<UnscaledTimer>(kLoadRetrySeconds);
    timer->SubscribeOnComplete([this] { TryLoadVideo(); });
    timer->Start();
    // Destroying the old timer here could free it inside its own completion, so it is parked until
    // LateUpdate. On the first round this parks a null pointer.
    retiredTimers_.push_back(std::move(rewardedVideoLoadTimer));
    rewardedVideoLoadTimer = std::move(timer);
}

void AdvertisementManager::TryLoadInterstitial() {
    if (!currentAdvertisement || currentAdvertisement->IsInterstitialReady()) return;
    if (interstitialLoadTimer) interstitialLoadTimer->Stop();
    currentAdvertisement->LoadInterstitial();
    // Same replacement scheme as in TryLoadVideo, with its own timer so that the two kinds retry
    // independently.
    auto timer = std::make_unique<UnscaledTimer>(kLoadRetrySeconds);
    timer->SubscribeOnComplete([this] { TryLoadInterstitial(); });
    timer->Start();
    retiredTimers_.push_back(std::move(interstitialLoadTimer));
    interstitialLoadTimer = std::move(timer);
}

void AdvertisementManager::TryLoadBanner() {
    if (currentAdvertisement && !currentAdvertisement->IsBannerReady()) currentAdvertisement->LoadBanner();
}

void AdvertisementManager::AddAdLocker() {
    // A new ad restarts the full wait: with 30 seconds between ads, one that ends 20 seconds into
    // the lock holds interstitials for another 30.
    if (adLockerTimer) adLockerTimer->Stop();
    adLockerTimer = std::make_unique<UnscaledTimer>(timeBetweenAds);
    adLockerTimer->Start();
}

void AdvertisementManager::LateUpdate() {
    // Timers replaced during a completion are freed here, outside their own callbacks.
    retiredTimers_.clear();
}

void AdvertisementManager::OnApplicationPause(bool paused) {
    if (currentAdvertisement) currentAdvertisement->OnApplicationPause(paused);
}

void AdvertisementManager::OnDestroy() {
    pending_.reset();
    adLockerTimer.reset();
    interstitialLoadTimer.reset();
    rewardedVideoLoadTimer.reset();
    retiredTimers_.clear();
    currentAdvertisement.reset();
}

}  // namespace ink
