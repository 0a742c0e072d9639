/*
 * Builds the mediation settings in layers: member defaults, then the asset through from_json, then
 * the environment variables. Later layers replace earlier ones field by field. Describe reports on
 * the merged result and gives only whether each credential is filled in.
 */
#include "src/services/MediationSettings.h"

#include <fmt/format.h>

#include <cstdlib>

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {

// A credential's field: an error names the field and never its value.
void SecretText(const nlohmann::json& j, JsonReader& r, const char* key, std::string& field) {
    // The type is checked before the reader sees the field, so a wrong type is reported by this
    // message, which has no value in it. A missing key passes and leaves the field as it was.
    auto it = j.find(key);
    if (it != j.end() && !it->is_string()) throw DataError(key, "must be a text");
    r.Optional(key, field);
}

void FromEnvironment(const char* name, std::string& field) {
    // An empty variable counts as unset, so it cannot be used to clear a value from the asset.
    if (const char* value = std::getenv(name); value && *value) field = value;
}

}  // namespace

void from_json(const nlohmann::json& j, MediationSettings& s) {
    JsonReader r(j);
    SecretText(j, r, "MediationSdkKey", s.MediationSdkKey);
    SecretText(j, r, "InterstitialAdUnitId", s.InterstitialAdUnitId);
    SecretText(j, r, "RewardedAdUnitId", s.RewardedAdUnitId);
    SecretText(j, r, "BannerAdUnitId", s.BannerAdUnitId);
    r.OptionalColor("BannerBackgroundColor", s.BannerBackgroundColor);
    // Gives a missing field its default. The match is exact and case-sensitive, so "bottomcenter"
    // throws. This message may quote the text found, because a position is no credential.
    std::string position = "BottomCenter";
    r.Optional("BannerPosition", position);
    if (position == "BottomCenter")
        s.BannerPosition = eng::BannerPosition::BottomCenter;
    else if (position == "TopCenter")
        s.BannerPosition = eng::BannerPosition::TopCenter;
    else
        throw DataError("BannerPosition", "must be TopCenter or BottomCenter, found \"" + position + "\"");
    r.Optional("UseDubug", s.UseDubug);
    r.RejectUnknownFields();
}

MediationSettings MediationSettings::Load() {
    MediationSettings settings;
    // When nothing could be loaded, settings keeps its defaults and the environment can still fill
    // in the four ids.
    if (auto authored = DataAssets::LoadRequired<MediationSettings>(kAssetPath)) settings = *authored;
    FromEnvironment("INKBRAWL_MEDIATION_SDK_KEY", settings.MediationSdkKey);
    FromEnvironment("INKBRAWL_INTERSTITIAL_AD_UNIT", settings.InterstitialAdUnitId);
    FromEnvironment("INKBRAWL_REWARDED_AD_UNIT", settings.RewardedAdUnitId);
    FromEnvironment("INKBRAWL_BANNER_AD_UNIT", settings.BannerAdUnitId);
    return settings;
}

std::string MediationSettings::Describe() const {
    // With only the rewarded id filled in, the text is "SDK key not set; interstitial unit not
    // set; rewarded unit set; banner unit not set".
    auto set = [](const std::string& value) { return value.empty() ? "not set" : "set"; };
    return fmt::format("SDK key {}; interstitial unit {}; rewarded unit {}; banner unit {}",
                       set(MediationSdkKey), set(InterstitialAdUnitId), set(RewardedAdUnitId),
                       set(BannerAdUnitId));
}

}  // namespace ink
