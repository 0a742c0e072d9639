#pragma once
// How each location's arena looks: its sky, the scenery in the distance, the trim that marks the
// platform's edges and the light on the fighters. Read from "Data/ArenaLooks"; a location without
// a look of its own gets the first one.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "src/core/EnumTraits.h"

namespace ink {

// What stands in the distance behind the platform.
enum class ArenaScenery { Hills = 0, Sea = 1, Mesas = 2, Pillars = 3 };

struct ArenaLookInfo {
    std::string LocationName;
    ArenaScenery scenery = ArenaScenery::Hills;
    eng::Color skyTop = eng::Rgb(0x7EC8F2);
    eng::Color skyBottom = eng::Rgb(0xCDEBFA);
    // The nearer and the farther layer of scenery; both fade towards skyBottom with distance.
    eng::Color sceneryNear = eng::Rgb(0x8AC926);
    eng::Color sceneryFar = eng::Rgb(0x7EC8F2);
    // The band at each end of the walkway, where the fall begins, and its stripes.
    eng::Color trim = eng::Rgb(0xFFC93C);
    eng::Color trimStripe = eng::Rgb(0x1D3557);
    eng::Color lightColor = eng::Rgb(0xFFF6E8);
    float lightIntensity = 1.0f;
    float ambientIntensity = 0.45f;
};

struct ArenaLooks {
    static constexpr const char* kAssetPath = "Data/ArenaLooks";

    std::vector<ArenaLookInfo> looks;  // at least one

    // The look of the location named name; the first look when it has none of its own.
    const ArenaLookInfo& ForLocation(const std::string& name) const;
    // The look of the location being played (or the first one with no level manager yet).
    static ArenaLookInfo Current();
};

void from_json(const nlohmann::json& j, ArenaLookInfo& look);
// Unknown fields, colours that are not colours, an empty list and a location named twice are refused
// with the field's name.
void from_json(const nlohmann::json& j, ArenaLooks& looks);

}  // namespace ink

template <>
struct ink::EnumTraits<ink::ArenaScenery> {
    static constexpr ink::EnumEntry<ink::ArenaScenery> entries[] = {{ink::ArenaScenery::Hills, "Hills"},
                                                                    {ink::ArenaScenery::Sea, "Sea"},
                                                                    {ink::ArenaScenery::Mesas, "Mesas"},
                                                                    {ink::ArenaScenery::Pillars, "Pillars"}};
};
