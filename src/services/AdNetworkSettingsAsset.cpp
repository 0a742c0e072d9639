#include "src/services/AdNetworkSettingsAsset.h"

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, AdNetworkSettingsAsset& s) {
    JsonReader r(j);
    r.Optional("fillRate", s.network.fillRate);
    r.Optional("loadDelay", s.network.loadDelay);
    r.Optional("adLength", s.network.adLength);
    r.Optional("skipDelay", s.network.skipDelay);
    r.Optional("answerTimeout", s.answerTimeout);
    r.Optional("timeBetweenAds", s.timeBetweenAds);
    r.Optional("completedLevelsBeforeAds", s.completedLevelsBeforeAds, Bounds::Within(0, 100000));
    r.RejectUnknownFields();
    if (s.network.fillRate < 0.0f || s.network.fillRate > 1.0f)
        throw DataError("fillRate", "must be from 0 to 1");
    if (s.network.loadDelay < 0.0f) throw DataError("loadDelay", "must not be negative");
    if (s.network.adLength < 0.0f) throw DataError("adLength", "must not be negative");
    if (s.network.skipDelay < 0.0f) throw DataError("skipDelay", "must not be negative");
    if (s.timeBetweenAds < 0.0f) throw DataError("timeBetweenAds", "must not be negative");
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
