#pragma once
// The authored settings of the local ad network and the manager ("Data/AdNetworkSettings").
#include <nlohmann/json_fwd.hpp>

#include "engine/platform/AdNetwork.h"

namespace ink {

struct AdNetworkSettingsAsset {
    static constexpr const char* kAssetPath = "Data/AdNetworkSettings";

    eng::AdNetworkSettings network;
    float answerTimeout = 90.0f;  // real seconds a show may go unanswered
    float timeBetweenAds = 30.0f;
    int completedLevelsBeforeAds = 2;

    // The asset with the environment's overrides; the defaults above (logged) when it cannot be read.
    static AdNetworkSettingsAsset Load();
};

void from_json(const nlohmann::json& j, AdNetworkSettingsAsset& s);

}  // namespace ink
