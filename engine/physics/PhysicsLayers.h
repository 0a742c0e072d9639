#pragma once
// Named physics layers (0..31) and which pairs of them collide. Every pair collides unless the
// data asset (or code) says otherwise.
//
// Data asset format (content/data/PhysicsLayers.json):
//   { "layers": [ {"index": 8, "name": "Player"}, ... ],
//     "noCollision": [ ["PlayerWeapon", "Player"], [20, 20], ... ] }   // names or indices
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    std::uint32_t Mask(int layer) const;  // the layers that collide with this one

    void SetName(int layer, std::string name);
    const std::string& LayerToName(int layer) const;
    int NameToLayer(std::string_view name) const;  // -1 when unknown

    static bool Valid(int layer) { return layer >= 0 && layer < kCount; }

    // Reads the asset's layers and pairs; entries that make no sense (and unknown fields) are logged
    // and skipped. False when there were any.
    bool Load(const nlohmann::json& asset, std::string_view source);
    // False when the asset is there but not clean (logged); an absent one says its defaults are in use.
    static bool CheckAsset(const std::string& path = "Data/PhysicsLayers");
    // The "Data/PhysicsLayers" asset, or everything colliding (with a warning) when it is missing.
    static PhysicsLayers FromAsset(const std::string& path = "Data/PhysicsLayers");

private:
    int ResolveLayer(const nlohmann::json& entry, std::string_view source) const;

    std::array<std::uint32_t, kCount> masks_{};
    std::array<std::string, kCount> names_{};
};

}  // namespace eng
