#pragma once
// AdvertisementManager: the one place the game asks for advertisements. The ad network sits behind an
// adapter (AdvertisementImplemantationBase); the manager keeps a rewarded video and an interstitial
// preloaded (a retry every 5 real seconds until ready), holds interstitials back for timeBetweenAds
// after any shown advertisement, and reports each request, start and result to analytics.
//
// Every ShowVideo caller gets exactly one answer, whatever the adapter does: a second answer from the
// adapter is ignored (logged once), and an adapter silent for answerTimeout real seconds is answered
// false for it. While a show waits for its answer, further show requests answer false at once.
// Main thread only: adapters answer on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/core/SingletonComponent.h"
#include "src/core/UnscaledTimer.h"
#include "engine/scene/Fresh.h"

namespace ink {

enum class AdType : std::int32_t { None = 0, Interstitial = 1, Rewarded = 2, Banner = 3 };

// The value's name as analytics events carry it ("Rewarded").
const char* AdTypeName(AdType type);

// The ad network as the manager sees it. Answers (the callbacks) come on the main thread.
class AdvertisementImplemantationBase {
public:
    using ShowCallback = std::function<void(bool)>;
    virtual ~AdvertisementImplemantationBase() = default;

    virtual bool IsVideoReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsBannerReady() const = 0;
    virtual void Initialize(std::function<void()> callback) = 0;
    // true: the reward was earned.
    virtual void ShowVideo(ShowCallback callback) = 0;
    virtual void ShowInterstitial(ShowCallback callback) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadVideo() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadBanner() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
};

// Pretends every advertisement is ready and watched, answering at once.
class DummyAdvertisement : public AdvertisementImplemantationBase {
public:
    bool IsVideoReady() const override { return true; }
    bool IsInterstitialReady() const override { return true; }
    bool IsBannerReady() const override { return true; }
    void Initialize(std::function<void()> callback) override {
        if (callback) callback();
    }
    void ShowVideo(ShowCallback callback) override {
        if (callback) callback(true);
    }
    void ShowInterstitial(ShowCallback callback) override {
        if (callback) callback(true);
    }
    void ShowBanner() override {}
    void HideBanner() override {}
    void LoadVideo() override {}
    void LoadInterstitial() override {}
    void LoadBanner() override {}
    void OnApplicationPause(bool) override {}
};

class AdvertisementManager : public SingletonComponent<AdvertisementManager> {
public:
    ENG_COMPONENT(AdvertisementManager)
    static constexpr float kLoadRetrySeconds = 5.0f;

    AdvertisementManager() = default;
    AdvertisementManager(const AdvertisementManager&);  // the compiler's, made where the referenced types are complete
    ~AdvertisementManager() override;

    // Authored: no interstitial within this many seconds after a shown advertisement.
    float timeBetweenAds = 30.0f;
    // Real seconds an adapter may take to answer a show before it counts as false (<= 0: no limit).
    float answerTimeout = 90.0f;

    void Initialize() override;
    virtual void ShowVideo(std::function<void(bool)> showCallback, const std::string& placement);
    virtual void ShowInterstitial(const std::string& placement);
    virtual void ShowBanner(const std::string& placement);
    virtual void HideBanner();
    // Hooks for a message to the player; nothing yet.
    virtual void ShowNoVideo() {}
    virtual void ShowNoInternet() {}
    virtual void AdShowStarted(AdType adType, const std::string& placement);
    virtual void AdShowed(AdType adType, const std::string& placement, bool isSuccess);

    void TryLoadVideo();
    void TryLoadInterstitial();
    void TryLoadBanner();
    void AddAdLocker();

    bool HasInternet() const;
    // No locker timer, or it is not running.
    bool CanShowAd() const;
    // An advertisement is on its way and has not answered yet.
    bool IsShowing() const { return pending_ != nullptr; }
    AdvertisementImplemantationBase* CurrentAdvertisement() { return currentAdvertisement.get(); }
    // Puts in the adapter to use; Initialize keeps one that is already set.
    void SetAdvertisement(std::unique_ptr<AdvertisementImplemantationBase> advertisement);

    // Answers a show the adapter has left silent for answerTimeout.
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

protected:
    eng::Fresh<std::unique_ptr<AdvertisementImplemantationBase>> currentAdvertisement;
    eng::Fresh<std::unique_ptr<UnscaledTimer>> adLockerTimer;
    eng::Fresh<std::unique_ptr<UnscaledTimer>> interstitialLoadTimer;
    eng::Fresh<std::unique_ptr<UnscaledTimer>> rewardedVideoLoadTimer;

private:
    struct PendingShow;
    // Shows through the adapter, making sure `done` runs exactly once.
    void ShowGuarded(AdType adType, std::function<void(bool)> done);
    void Answer(const std::shared_ptr<PendingShow>& show, bool result);

    eng::Fresh<std::shared_ptr<PendingShow>> pending_;
    eng::Fresh<std::vector<std::unique_ptr<UnscaledTimer>>> retiredTimers_;
    eng::Fresh<bool> initialized_{false};
};

// The game's manager: the local ad network behind the facade, and no interstitial until the player has
// won more than completedLevelsBeforeAds levels.
class LocalAdvertisementManager : public AdvertisementManager {
public:
    ENG_COMPONENT(LocalAdvertisementManager)
    LocalAdvertisementManager() = default;
    LocalAdvertisementManager(const LocalAdvertisementManager& other) = default;

    int completedLevelsBeforeAds = 2;  // authored

    // Sets the local network up as the adapter unless one is already set.
    void Initialize() override;
    void ShowInterstitial(const std::string& placement) override;

private:
    // Reads the authored settings (with the environment's overrides) and makes the adapter.
    std::unique_ptr<AdvertisementImplemantationBase> MakeAdvertisement();
};

}  // namespace ink
