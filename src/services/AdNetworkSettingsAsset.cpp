#include "src/services/AdNetworkSettingsAsset.h"

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, AdNetworkSettingsAsset& s) {
    JsonReader r(j);
    // Seconds; the same limits as the environment's overrides, so a slip cannot hold a screen for ever.
    r.Optional("fillRate", s.network.fillRate, Bounds::Within(0, 1));
    r.Optional("loadDelay", s.network.loadDelay, Bounds::Within(0, 600));
    r.Optional("adLength", s.network.adLength, Bounds::Within(0, 600));
    r.Optional("skipDelay", s.network.skipDelay, Bounds::Within(0, 600));
    r.Optional("answerTimeout", s.answerTimeout, Bounds::Within(0, 3600));
    r.Optional("timeBetweenAds", s.timeBetweenAds, Bounds::Within(0, 86400));
    r.Optional("completedLevelsBeforeAds", s.completedLevelsBeforeAds, Bounds::Within(0, 100000));
    r.RejectUnknownFields();
    // The timeout must outlast the ad itself, or every watched video would count as not watched.
    if (s.answerTimeout <= s.network.adLength)
        throw DataError("answerTimeout", "must be longer than adLength");
}

AdNetworkSettingsAsset AdNetworkSettingsAsset::Load() {
    AdNetworkSettingsAsset settings;
    if (auto authored = DataAssets::LoadRequired<AdNetworkSettingsAsset>(kAssetPath)) settings = *authored;
    settings.network.ApplyEnvironment();
    // An overridden ad length still has to end before the timeout.
    if (settings.answerTimeout <= settings.network.adLength)
        settings.answerTimeout = settings.network.adLength + 30.0f;
    return settings;
}

}  // namespace ink
