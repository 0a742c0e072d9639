/*
 * Reads one level of a location from JSON.
 */
#include "src/game/LevelInfo.h"

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, LevelInfo& info) {
    JsonReader r(j);
    info.LevelTemplate = r.Required<std::string>("LevelTemplate");
    // An empty path could name no template, so it is refused on load instead of failing when the
    // level is built.
    if (info.LevelTemplate.empty()) throw DataError("LevelTemplate", "must name a level template");
    info.BotType = r.RequiredEnum<BotType>("BotType");
    r.OptionalColor("EnemyColor", info.EnemyColor);
    r.RejectUnknownFields();
}

}  // namespace ink
