#pragma once
// Where the analytics events go besides the local log: the collector link of "Data/AnalyticsSettings"
// (empty: none), or the one given on the command line (--analytics-url), which wins. Only http and
// https links are taken; another is refused with a message and the events stay local.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/platform/AnalyticsCollector.h"

namespace ink {

struct AnalyticsSettings {
    static constexpr const char* kAssetPath = "Data/AnalyticsSettings";
    eng::CollectorSettings collector;
};

void from_json(const nlohmann::json& j, AnalyticsSettings& s);

class AnalyticsDelivery {
public:
    // Starts the collector when a link is set; true when it runs.
    static bool Start(const std::string& urlOverride = "");
};

}  // namespace ink
