#pragma once
// Starts the install-attribution SDK once per run with the developer key and the app identifier of
// AttributionAnalyticsData. Only the first of these components lives.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace ink {

// "Data/AttributionAnalyticsData". The developer key is a credential: empty in the repository's
// asset, set per build there or through INKBRAWL_ATTRIBUTION_DEV_KEY (which wins).
struct AttributionAnalyticsData {
    static constexpr const char* kAssetPath = "Data/AttributionAnalyticsData";
    std::string attributionDevKey;
    std::string iosAppID;  // not used
    std::string androidPackageName;

    static AttributionAnalyticsData Load();
};

void from_json(const nlohmann::json& j, AttributionAnalyticsData& d);

class AttributionAnalytics : public eng::Component {
public:
    ENG_COMPONENT(AttributionAnalytics)
    static bool isExsist;

    std::shared_ptr<const AttributionAnalyticsData> data;

    void Awake() override;
    void Start() override;
};

}  // namespace ink
