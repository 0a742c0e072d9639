/*
 * Keeps a 32 by 32 collision table as one bit mask per layer, with a name beside each, and fills
 * both from JSON. FromAsset and CheckAsset fetch the parsed asset and hand it to Load, which takes
 * the names first so that the pairs after them can use names from the same asset. ResolveLayer
 * turns each half of a pair into an index, and SetCollide clears the bit on both sides, which
 * keeps the table symmetric. Entries that fail a check are logged and passed over, while the good
 * ones around them still count.
 */
#include "engine/physics/PhysicsLayers.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace eng {

PhysicsLayers::PhysicsLayers() {
    masks_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
}

bool PhysicsLayers::Collide(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    // Bit b of masks_[a] holds the answer: for the pair (8, 20), masks_[8] is shifted right by 20
    // and its lowest bit is read.
    return (masks_[a] >> b) & 1u;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) {
        Log::Error("physics layers: no layer pair ({}, {}); layers run from 0 to 31", a, b);
        return;
    }
    if (collide) {
        // Both masks change together, so Collide(a, b) and Collide(b, a) agree. Switching (8, 20)
        // off clears bit 20 of masks_[8] and bit 8 of masks_[20]; with a == b both lines touch the
        // same bit.
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

std::uint32_t PhysicsLayers::Mask(int layer) const {
    return Valid(layer) ? masks_[layer] : 0u;
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (Valid(layer)) names_[layer] = std::move(name);
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string none;
    return Valid(layer) ? names_[layer] : none;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them, layer 1 in a fresh table.
    if (name.empty()) return -1;
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

int PhysicsLayers::ResolveLayer(const nlohmann::json& entry, std::string_view source) const {
    // A number written as 3.0 is not an integer to the JSON library and ends in the last error
    // below.
    if (entry.is_number_integer()) {
        const int layer = entry.get<int>();
        if (Valid(layer)) return layer;
        Log::Error("{}: layer {} is outside 0..31", source, layer);
        return -1;
    }
    if (entry.is_string()) {
        const int layer = NameToLayer(entry.get<std::string>());
        if (layer < 0) Log::Error("{}: no layer named '{}'", source, entry.get<std::string>());
        return layer;
    }
    Log::Error("{}: a layer must be a name or an index, not {}", source, entry.dump());
    return -1;
}

bool PhysicsLayers::Load(const nlohmann::json& asset, std::string_view source) {
    if (!asset.is_object()) {
        Log::Error("{}: expected an object with \"layers\" and \"noCollision\"", source);
        return false;
    }
    bool clean = true;
    const auto fault = [&](const std::string& message) {
        Log::Error("{}", message);
        clean = false;
    };
    for (auto it = asset.begin(); it != asset.end(); ++it)
        if (it.key() != "layers" && it.key() != "noCollision")
            fault(fmt::format("{}: {}: is not a known field", source, it.key()));
    if (auto it = asset.find("layers"); it != asset.end()) {
        if (!it->is_array()) {
            fault(fmt::format("{}: \"layers\" must be a list", source));
        } else {
            for (const auto& l : *it) {
                // The order of the tests matters: [] on a const JSON object needs the key to
                // exist, so contains() comes first. Exactly two fields, both known, also rules out
                // extra ones.
                if (!l.is_object() || l.size() != 2 || !l.contains("index") || !l.contains("name") ||
                    !l["index"].is_number_integer() || !l["name"].is_string()) {
                    fault(fmt::format("{}: a layer is {{\"index\": integer, \"name\": text}}, not {}", source,
                                      l.dump()));
                    continue;
                }
                const int index = l["index"].get<int>();
                if (!Valid(index)) {
                    fault(fmt::format("{}: layer {} is outside 0..31", source, index));
                    continue;
                }
                names_[index] = l["name"].get<std::string>();
            }
        }
    }
    if (auto it = asset.find("noCollision"); it != asset.end()) {
        if (!it->is_array()) {
            fault(fmt::format("{}: \"noCollision\" must be a list of pairs", source));
            return false;
        }
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2) {
                fault(fmt::format("{}: a pair that does not collide is written [a, b], not {}", source,
                                  pair.dump()));
                continue;
            }
            // Both halves are resolved before either is tested, so a pair with two bad entries
            // logs both.
            const int a = ResolveLayer(pair[0], source);
            const int b = ResolveLayer(pair[1], source);
            if (a >= 0 && b >= 0)
                SetCollide(a, b, false);
            else
                clean = false;  // logged by ResolveLayer
        }
    }
    return clean;
}

PhysicsLayers PhysicsLayers::FromAsset(const std::string& path) {
    PhysicsLayers layers;
    const nlohmann::json* asset = Resources::LoadJson(path);
    if (!asset) {
        Log::Warning(
            "physics layers: no usable data asset {}; its defaults are in use (every layer collides)", path);
        return layers;
    }
    // Load's result is not needed here: whatever entries it accepted are in the table, and the
    // rest keep their defaults.
    layers.Load(*asset, Resources::FileFor(path).string());
    return layers;
}

}  // namespace eng

namespace eng {

bool PhysicsLayers::CheckAsset(const std::string& path) {
    std::error_code ec;
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined counts as absent.
    if (!std::filesystem::exists(Resources::FileFor(path), ec)) {
        Log::Warning("physics layers: no data asset {}; its defaults are in use (every layer collides)",
                     path);
        return true;
    }
    const nlohmann::json* asset = Resources::LoadJson(path);  // logs a file that cannot be read
    // A scratch table: only Load's verdict leaves this function.
    PhysicsLayers layers;
    return asset && layers.Load(*asset, Resources::FileFor(path).string());
}

}  // namespace eng
