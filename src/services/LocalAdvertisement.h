#pragma once
// The adapter over the local ad network (engine/platform/AdNetwork). In a window a shown ad is the
// full-screen AdPopup; headless the network plays it out unseen and answers after the ad's length.
#include <memory>

#include "engine/platform/AdNetwork.h"
#include "src/services/AdvertisementManager.h"

namespace ink {

class LocalAdvertisement : public AdvertisementImplemantationBase {
public:
    explicit LocalAdvertisement(const eng::AdNetworkSettings& settings);

    bool IsVideoReady() const override;
    bool IsInterstitialReady() const override;
    bool IsBannerReady() const override { return true; }  // the local network has no banner to load
    void Initialize(std::function<void()> callback) override;
    void ShowVideo(ShowCallback callback) override;
    void ShowInterstitial(ShowCallback callback) override;
    void ShowBanner() override {}
    void HideBanner() override {}
    void LoadVideo() override;
    void LoadInterstitial() override;
    void LoadBanner() override {}
    // The local network keeps playing an ad through a pause, as a phone's ad does.
    void OnApplicationPause(bool) override {}

    // Whether a shown ad appears on screen (a window with the ad popup's template).
    static bool CanPresent();

private:
    void Show(eng::AdNetwork::Kind kind, ShowCallback callback);

    eng::AdNetworkSettings settings_;
    // Answers the network delivers after this adapter is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ink
