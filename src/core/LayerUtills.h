#pragma once
// LayerUtills: layer names and masks. The names come from the physics layers data asset
// ("Data/PhysicsLayers", read once per engine run), so the game and physics agree on them.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class PhysicsLayers;
}  // namespace eng

namespace ink {

struct LayerUtills {
    // The layer's index; -1 (and a warning) for a name no layer has.
    static int GetLayer(const std::string& layerName);
    // The layer's name; empty for an unnamed layer or an index outside 0..31.
    static std::string GetLayer(int layerIndex);
    // Bit mask of the named layers; unknown names are logged and add nothing.
    static std::uint32_t GetLayerMask(const std::string& layerName);
    static std::uint32_t GetLayerMask(const std::vector<std::string>& layerNames);
    // The layer of object and of all its descendants, inactive ones included.
    static void SetLayerRecursively(eng::GameObject* object, int layerNumber);

    // Replaces the names read from the asset until the engine shuts down (tests, tools).
    static void UseLayers(const eng::PhysicsLayers& layers);
};

}  // namespace ink
