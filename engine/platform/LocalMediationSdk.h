#pragma once
// The local ad network as a mediation SDK (MediationSdk). Like a vendor's SDK it reports its events
// from its own thread, each after a random delay of up to maxJitter real seconds, so events close
// together may arrive in any order. Loads take loadDelay seconds and fill with the fill rate; a shown
// ad reports display, reward and close; the failure switches of AdNetworkSettings make it fail to
// load or show, stay silent, answer twice or report the close before the reward. Offline (checked
// when a call is made) every load and show fails. Calls are main-thread only.
//
// The ad's own times (load, length) run on the engine's real-time clock, like the rest of the game,
// so a test's manual clock or a fast headless run keeps them in step with the game's timeouts.
//
// With a presenter, a shown ad is handed to it on the main thread with its length; the presenter calls
// `finished(watched)` when the player is done (any thread, also after the SDK is gone). Without one
// the ad plays out unseen and is watched to its end.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/MediationSdk.h"

namespace eng {

class LocalMediationSdk : public MediationSdk {
public:
    using Presenter = std::function<void(bool rewarded, float seconds, std::function<void(bool)> finished)>;
    // Shows the debugger's report (lines of text) on screen.
    using DebugPresenter = std::function<void(const std::string& report)>;

    explicit LocalMediationSdk(const AdNetworkSettings& settings, Presenter presenter = nullptr,
                               float maxJitter = 0.01f);
    // For a repeatable run (a seed, a recording): networks made from now on hand their events to the
    // main thread's queue after their delay in game time, as in the browser build, instead of
    // from their thread, so the frame an event arrives on depends on nothing but the game.
    static void SetRepeatable(bool repeatable);
    // Stops the network's thread; events not delivered yet are dropped.
    ~LocalMediationSdk() override;
    LocalMediationSdk(const LocalMediationSdk&) = delete;
    LocalMediationSdk& operator=(const LocalMediationSdk&) = delete;

    void SetSdkKey(const std::string& sdkKey) override;
    void SetListener(Listener listener) override;
    void InitializeSdk() override;

    bool IsInterstitialReady(const std::string& adUnitId) const override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // The network's state (whether a key is set, never the key) to the log and, when a debug
    // presenter is set, on screen.
    void ShowMediationDebugger() override;
    void SetDebugPresenter(DebugPresenter presenter) { debugPresenter_ = std::move(presenter); }
    std::string DebugReport() const;

    bool debuggerShown() const;
    bool bannerVisible() const;

    struct Core;   // the network's thread and its queue of events
    struct State;  // main thread: the loaded ads and the banner

private:
    void Load(bool rewarded, const std::string& adUnitId);
    void Show(bool rewarded, const std::string& adUnitId);

    std::shared_ptr<Core> core_;
    std::shared_ptr<State> state_;
    Presenter presenter_;
    DebugPresenter debugPresenter_;
    std::thread worker_;
};

}  // namespace eng
