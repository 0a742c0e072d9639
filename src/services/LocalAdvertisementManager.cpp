#include "src/game/StatisticsManager.h"
#include "src/services/AdNetworkSettingsAsset.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/LocalAdvertisement.h"

namespace ink {

std::unique_ptr<AdvertisementImplemantationBase> LocalAdvertisementManager::MakeAdvertisement() {
    // The one place the adapter is chosen: a mediation adapter comes here once the SDK is in.
    const AdNetworkSettingsAsset settings = AdNetworkSettingsAsset::Load();
    timeBetweenAds = settings.timeBetweenAds;
    answerTimeout = settings.answerTimeout;
    completedLevelsBeforeAds = settings.completedLevelsBeforeAds;
    return std::make_unique<LocalAdvertisement>(settings.network);
}

void LocalAdvertisementManager::Initialize() {
    if (!CurrentAdvertisement()) SetAdvertisement(MakeAdvertisement());
    AdvertisementManager::Initialize();
}

void LocalAdvertisementManager::ShowInterstitial(const std::string& placement) {
    if (StatisticsManager::Instance().PlayerWinsCount() <= completedLevelsBeforeAds) return;
    AdvertisementManager::ShowInterstitial(placement);
}

}  // namespace ink
