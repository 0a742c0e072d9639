/*
 * Reads one location from JSON; the name and a list of at least one level are required, the sprite
 * is optional.
 */
#include "src/game/LocationInfo.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, LocationInfo& info) {
    JsonReader r(j);
    info.LocationName = r.Required<std::string>("LocationName");
    r.Optional("LocationSprite", info.LocationSprite);
    info.LocationLevels = r.RequiredList<LevelInfo>("LocationLevels", 1);
    r.RejectUnknownFields();
}

}  // namespace ink
