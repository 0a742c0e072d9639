/*
 * Merges the attribution settings from the asset and the environment and passes them to the SDK
 * from one component that outlives scene loads. Awake decides through the static flag isExsist
 * which component stays, and Start leaves at once if its object was destroyed there. The survivor
 * then sets the key and the app identifier before it calls Init.
 */
#include "src/services/AttributionAnalytics.h"

#include <cstdlib>

#include "engine/app/EngineState.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {
// The flag belongs to one run of the game; the next engine starts afresh.
struct RunFlag {
    void Reset() { AttributionAnalytics::isExsist = false; }
};
}  // namespace

bool AttributionAnalytics::isExsist = false;

void from_json(const nlohmann::json& j, AttributionAnalyticsData& d) {
    JsonReader r(j);
    // The key's value never goes into an error message.
    if (auto it = j.find("attributionDevKey"); it != j.end() && !it->is_string())
        throw DataError("attributionDevKey", "must be a text");
    r.Optional("attributionDevKey", d.attributionDevKey);
    r.Optional("iosAppID", d.iosAppID);
    r.Optional("androidPackageName", d.androidPackageName);
    // A new setting needs its own read above this line, or an asset that contains it is rejected.
    r.RejectUnknownFields();
}

AttributionAnalyticsData AttributionAnalyticsData::Load() {
    AttributionAnalyticsData data;
    if (auto authored = DataAssets::LoadRequired<AttributionAnalyticsData>(kAssetPath)) data = *authored;
    // Runs after the asset is read, so the variable replaces the authored key. An empty variable
    // counts as unset and leaves that key alone.
    if (const char* key = std::getenv("INKBRAWL_ATTRIBUTION_DEV_KEY"); key && *key)
        data.attributionDevKey = key;
    return data;
}

void AttributionAnalytics::Awake() {
    if (isExsist) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    isExsist = true;
    // The result is not needed; the call ties RunFlag to the current engine. The flag is static,
    // so without a reset the first component of a later run in the same process would destroy
    // itself.
    eng::EngineState<RunFlag>::Get();
    gameObject().scene().KeepAcrossLoads(&gameObject());
}

void AttributionAnalytics::Start() {
    // Keeps a duplicate that Awake has just destroyed from initialising the SDK a second time.
    if (gameObject().destroyed()) return;
    // Data assigned beforehand is used as it is; neither the asset nor the environment is read
    // then.
    if (!data) data = std::make_shared<AttributionAnalyticsData>(AttributionAnalyticsData::Load());
    eng::AttributionSdk::SetDevKey(data->attributionDevKey);
    eng::AttributionSdk::SetAppId(data->androidPackageName);
    // The SDK calls back to the object of this name.
    eng::AttributionSdk::Init(data->attributionDevKey, gameObject().name());
}

}  // namespace ink
