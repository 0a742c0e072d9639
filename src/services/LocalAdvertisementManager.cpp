/*
 * Builds the advertisement adapter, sets the manager's pacing values and holds back interstitials
 * from new players. Initialize creates the adapter through MakeAdvertisement before the base class
 * starts. LocalAdvertisement serves here only to tell whether an ad can be drawn; the adapter
 * itself is a MediationAdvertisement over LocalMediationSdk.
 */
#include "engine/log/Log.h"
#include "engine/platform/LocalMediationSdk.h"
#include "src/game/StatisticsManager.h"
#include "src/services/AdDebuggerPopup.h"
#include "src/services/AdNetworkSettingsAsset.h"
#include "src/services/AdPopup.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/LocalAdvertisement.h"
#include "src/services/MediationAdvertisement.h"
#include "src/services/MediationSettings.h"
#include "src/ui/ScreensManager.h"

namespace ink {

// Besides returning the adapter, this fills timeBetweenAds, answerTimeout and
// completedLevelsBeforeAds from the asset, so skipping it also leaves those three as they were.
std::unique_ptr<AdvertisementImplemantationBase> LocalAdvertisementManager::MakeAdvertisement() {
    // The one place the adapter is chosen: the mediation adapter over this platform's SDK, which is
    // the local ad network. A phone build puts its vendor SDK behind eng::MediationSdk here.
    const AdNetworkSettingsAsset settings = AdNetworkSettingsAsset::Load();
    timeBetweenAds = settings.timeBetweenAds;
    answerTimeout = settings.answerTimeout;
    completedLevelsBeforeAds = settings.completedLevelsBeforeAds;
    // Remains empty without a screen, and the SDK is then built with no presenter.
    eng::LocalMediationSdk::Presenter present;
    if (LocalAdvertisement::CanPresent())
        present = [](bool, float seconds, std::function<void(bool)> finished) {
            ScreensManager* screens = ScreensManager::Instance();
            AdPopup* popup = screens ? screens->ShowPopup<AdPopup>() : nullptr;
            if (!popup) {
                eng::Log::Error("The ad screen could not be shown; the ad counts as not watched");
                // The SDK waits for this callback to learn that the ad is over, so a popup that
                // fails to open must report too.
                finished(false);
                return;
            }
            popup->Play(seconds, std::move(finished));
        };
    auto sdk = std::make_unique<eng::LocalMediationSdk>(settings.network, std::move(present));
    // The debugger report needs a screen as well, so no debug presenter is set in a headless run.
    if (LocalAdvertisement::CanPresent())
        sdk->SetDebugPresenter([](const std::string& report) {
            ScreensManager* screens = ScreensManager::Instance();
            if (auto* popup = screens ? screens->ShowPopup<AdDebuggerPopup>() : nullptr)
                popup->SetReport(report);
        });
    return std::make_unique<MediationAdvertisement>(std::move(sdk), MediationSettings::Load());
}

void LocalAdvertisementManager::Initialize() {
    // An adapter set beforehand is kept, for instance one put in by a caller with its own SDK; the
    // settings asset is then not loaded here.
    if (!CurrentAdvertisement()) SetAdvertisement(MakeAdvertisement());
    AdvertisementManager::Initialize();
}

void LocalAdvertisementManager::ShowInterstitial(const std::string& placement) {
    // The limit itself is still free of ads: with completedLevelsBeforeAds at 3, wins 0 to 3
    // return here and the fourth win lets the first request through. The caller gets no notice of
    // a skipped ad.
    if (StatisticsManager::Instance().PlayerWinsCount() <= completedLevelsBeforeAds) return;
    AdvertisementManager::ShowInterstitial(placement);
}

}  // namespace ink
