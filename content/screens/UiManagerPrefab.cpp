#include "content/screens/UiManagerPrefab.h"

#include <cmath>

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"
#include "src/ui/UiManager.h"

namespace ink {

namespace {

struct UiManagerSettings {
    float toShopDelayTime = 1.0f;
    float fromShopDelayTime = 1.0f;
};

void from_json(const nlohmann::json& j, UiManagerSettings& s) {
    JsonReader r(j);
    // Seconds; past a minute the shop would seem not to open.
    r.Optional("toShopDelayTime", s.toShopDelayTime, Bounds::Within(0, 60));
    r.Optional("fromShopDelayTime", s.fromShopDelayTime, Bounds::Within(0, 60));
    r.RejectUnknownFields();
}

eng::GameObject* BuildUiManager(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* object = scene.CreateObject(UiManager::StaticTypeName(), parent);
    auto* manager = object->AddComponent<UiManager>();
    // Missing or malformed data keeps the built-in delays; the loader has logged why.
    if (auto settings = DataAssets::LoadRequired<UiManagerSettings>(UiManager::kAssetPath)) {
        manager->toShopDelayTime = settings->toShopDelayTime;
        manager->fromShopDelayTime = settings->fromShopDelayTime;
    }
    return object;
}

}  // namespace

bool CheckUiManagerData() {
    return DataAssets::LoadRequired<UiManagerSettings>(UiManager::kAssetPath) != nullptr;
}

void RegisterUiManagerPrefab() {
    eng::Resources::RegisterTemplate("Prefabs/UiManager", &BuildUiManager);
}

}  // namespace ink
