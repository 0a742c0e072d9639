#pragma once
// The mediation adapter's settings ("Data/MediationSettings"). The SDK key and the ad unit ids are
// configuration of a build: the asset of this repository leaves them empty, and a build or a run
// sets them there or through the environment (INKBRAWL_MEDIATION_SDK_KEY,
// INKBRAWL_INTERSTITIAL_AD_UNIT, INKBRAWL_REWARDED_AD_UNIT, INKBRAWL_BANNER_AD_UNIT; the environment
// wins). They are never written to a log or an error message: Describe says only what is set.
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/platform/MediationSdk.h"

namespace ink {

struct MediationSettings {
    static constexpr const char* kAssetPath = "Data/MediationSettings";

    std::string MediationSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;  // empty: no banner
    glm::vec4 BannerBackgroundColor{1.0f};
    eng::BannerPosition BannerPosition = eng::BannerPosition::BottomCenter;
    bool UseDubug = false;  // open the network's debugger once it is initialised

    // The asset (its defaults, logged, when it cannot be read) with the environment's values.
    static MediationSettings Load();
    // "SDK key set; interstitial unit set; rewarded unit set; no banner unit" and the like.
    std::string Describe() const;
};

void from_json(const nlohmann::json& j, MediationSettings& s);

}  // namespace ink
