#pragma once
// The boundary to an ad-mediation SDK: what a phone build implements over the vendor's SDK and what
// the game's mediation adapter calls. Calls are made on the main thread; events come from the SDK's
// own thread, at any time and in any order, through the one listener (the adapter hands them on to
// the main thread). The SDK key is a credential: implementations never log or show it.
#include <functional>
#include <string>

#include "engine/render/Color.h"

namespace eng {

enum class BannerPosition { TopCenter, BottomCenter };

enum class MediationEvent {
    Initialized,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayFailed,
    InterstitialHidden,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayFailed,
    RewardedDisplayed,
    RewardedClicked,
    RewardedHidden,
    RewardedReceivedReward,
};

const char* MediationEventName(MediationEvent event);

class MediationSdk {
public:
    // Any thread. adUnitId is empty for Initialized.
    using Listener = std::function<void(MediationEvent event, const std::string& adUnitId)>;
    virtual ~MediationSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Set before InitializeSdk; replaces any earlier listener.
    virtual void SetListener(Listener listener) = 0;
    virtual void InitializeSdk() = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;
};

}  // namespace eng
