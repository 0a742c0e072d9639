#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "src/game/LevelInfo.h"

namespace ink {

// A run of levels shown together on the location progress bar.
struct LocationInfo {
    std::string LocationName;
    std::string LocationSprite;  // sprite name
    std::vector<LevelInfo> LocationLevels;
};

// LocationLevels must hold at least one level: the game indexes into it.
void from_json(const nlohmann::json& j, LocationInfo& info);

}  // namespace ink
