/*
 * Reads the collector's settings from JSON, checks them, and starts the collector if there is a
 * link to send to. Start takes the authored asset first and lets a non-empty override replace its
 * link.
 */
#include "src/services/AnalyticsDelivery.h"

#include "engine/save/SaveFiles.h"
#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, AnalyticsSettings& s) {
    JsonReader r(j);
    eng::CollectorSettings& c = s.collector;
    r.Optional("collectorUrl", c.url);
    r.Optional("batchSize", c.batchSize);
    r.Optional("timeoutSeconds", c.timeoutSeconds);
    r.Optional("connectTimeoutSeconds", c.connectTimeoutSeconds);
    r.Optional("firstRetrySeconds", c.firstRetrySeconds);
    r.Optional("maxRetrySeconds", c.maxRetrySeconds);
    r.RejectUnknownFields();
    // The checks run on the values as they stand after reading. An empty link passes because it
    // means no collector.
    if (!c.url.empty() && !eng::AnalyticsCollector::IsAcceptableUrl(c.url))
        throw DataError("collectorUrl", "must be an http or https link, or empty");
    if (c.batchSize < 1) throw DataError("batchSize", "must be at least 1");
    if (c.timeoutSeconds <= 0.0f) throw DataError("timeoutSeconds", "must be above 0");
    if (c.connectTimeoutSeconds <= 0.0f) throw DataError("connectTimeoutSeconds", "must be above 0");
    if (c.firstRetrySeconds <= 0.0f) throw DataError("firstRetrySeconds", "must be above 0");
    // Equal values are allowed: a first and a maximum retry of 5 seconds pass, a maximum of 4 does
    // not.
    if (c.maxRetrySeconds < c.firstRetrySeconds)
        throw DataError("maxRetrySeconds", "must not be below firstRetrySeconds");
}

bool AnalyticsDelivery::Start(const std::string& urlOverride) {
    AnalyticsSettings settings;
    if (auto authored = DataAssets::LoadRequired<AnalyticsSettings>(AnalyticsSettings::kAssetPath))
        settings = *authored;
    // Only the link is replaced; batch size, timeouts and retry times keep their authored values,
    // or the struct's defaults when the asset did not load.
    if (!urlOverride.empty()) settings.collector.url = urlOverride;
    if (settings.collector.url.empty()) return false;
    return eng::AnalyticsCollector::Start(settings.collector, eng::SaveFiles::Folder());
}

}  // namespace ink
