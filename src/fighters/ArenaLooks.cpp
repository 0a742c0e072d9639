/*
 * Reads the table of arena looks and picks one by location name. Current joins the loaded table
 * with the level manager's current location, and ForLocation does the search. The reader insists
 * on at least one look and on distinct names, which lets Current take the first entry unchecked.
 */
#include "src/fighters/ArenaLooks.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "src/core/JsonReader.h"
#include "src/game/LevelManager.h"
#include "src/game/LocationSettings.h"

namespace ink {

const ArenaLookInfo& ArenaLooks::ForLocation(const std::string& name) const {
    // Static, because the function returns a reference that must outlive the call. Other results
    // point into looks and last only as long as that list is unchanged.
    static const ArenaLookInfo kFallback;
    for (const ArenaLookInfo& look : looks)
        if (look.LocationName == name) return look;
    return looks.empty() ? kFallback : looks.front();
}

// Returns a copy, so the caller need not hold the asset. With no usable asset it gives the
// defaults of ArenaLookInfo.
ArenaLookInfo ArenaLooks::Current() {
    auto assets = eng::Resources::Load<ArenaLooks>(kAssetPath);
    if (!assets) return {};
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const LocationSettings* locations = levels ? levels->LocationSettings() : nullptr;
    if (!locations || locations->_locationInfos.empty()) return assets->looks.front();
    return assets->ForLocation(locations->CurrentLocation().LocationName);
}

void from_json(const nlohmann::json& j, ArenaLookInfo& look) {
    JsonReader r(j);
    look.LocationName = r.Required<std::string>("LocationName");
    r.OptionalEnum("scenery", look.scenery);
    r.OptionalColor("skyTop", look.skyTop);
    r.OptionalColor("skyBottom", look.skyBottom);
    r.OptionalColor("sceneryNear", look.sceneryNear);
    r.OptionalColor("sceneryFar", look.sceneryFar);
    r.OptionalColor("trim", look.trim);
    r.OptionalColor("trimStripe", look.trimStripe);
    r.OptionalColor("lightColor", look.lightColor);
    // Past these the fighters burn out white or sink into their shadows.
    r.Optional("lightIntensity", look.lightIntensity, Bounds::Within(0, 2));
    r.Optional("ambientIntensity", look.ambientIntensity, Bounds::Within(0, 1));
    r.RejectUnknownFields();
}

void from_json(const nlohmann::json& j, ArenaLooks& looks) {
    JsonReader r(j);
    looks.looks = r.RequiredList<ArenaLookInfo>("looks", 1);
    // Compares each look with the ones before it, so the later of two equal names is blamed: if
    // the third repeats the first, the error names looks[2].LocationName.
    for (std::size_t i = 0; i < looks.looks.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (looks.looks[k].LocationName == looks.looks[i].LocationName)
                throw DataError("looks[" + std::to_string(i) + "].LocationName",
                                "names a location that already has a look: " + looks.looks[i].LocationName);
    r.RejectUnknownFields();
}

}  // namespace ink
