/*
 * Translates between layer names, indices and bit masks, and moves whole object trees to a layer.
 * Name lookups share one table held in engine state: the first lookup fills it from the asset,
 * unless UseLayers has already put one there. The mask functions build on the name lookup, so its
 * warning covers them too.
 */
#include "src/core/LayerUtills.h"

#include <optional>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"

namespace ink {

namespace {

struct Read {
    std::optional<eng::PhysicsLayers> layers;
};
std::optional<eng::PhysicsLayers>& Cached() {
    return eng::EngineState<Read>::Get().layers;
}

const eng::PhysicsLayers& Layers() {
    auto& cached = Cached();
    if (!cached) cached = eng::PhysicsLayers::FromAsset();
    return *cached;
}

void SetLayerTree(eng::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (eng::Transform* child : object.transform().children()) SetLayerTree(child->gameObject(), layer);
}

}  // namespace

int LayerUtills::GetLayer(const std::string& layerName) {
    const int layer = Layers().NameToLayer(layerName);
    if (layer < 0) eng::Log::Warning("no layer is named '{}'", layerName);
    return layer;
}

std::string LayerUtills::GetLayer(int layerIndex) {
    return Layers().LayerToName(layerIndex);
}

std::uint32_t LayerUtills::GetLayerMask(const std::string& layerName) {
    const int layer = GetLayer(layerName);
    // A negative index must not reach the shift, which would be undefined; layer 3 gives 1u << 3 =
    // 8.
    return layer < 0 ? 0u : 1u << layer;
}

std::uint32_t LayerUtills::GetLayerMask(const std::vector<std::string>& layerNames) {
    std::uint32_t mask = 0;
    for (const auto& name : layerNames) mask |= GetLayerMask(name);
    return mask;
}

void LayerUtills::SetLayerRecursively(eng::GameObject* object, int layerNumber) {
    if (!object) return;
    // Checked once before the recursion, so a bad number leaves the whole tree unchanged.
    if (!eng::PhysicsLayers::Valid(layerNumber)) {
        eng::Log::Error("layer {} is outside 0..31; '{}' keeps its layer", layerNumber, object->name());
        return;
    }
    SetLayerTree(*object, layerNumber);
}

void LayerUtills::UseLayers(const eng::PhysicsLayers& layers) {
    Cached() = layers;
}

}  // namespace ink
