#pragma once
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "src/fighters/BotType.h"

namespace ink {

// One level of a location, in play order.
struct LevelInfo {
    // The resource path of the level template to build ("Levels/Platform"); the template's object name
    // is the level's name in analytics.
    std::string LevelTemplate;
    ink::BotType BotType = ink::BotType::Easy;
    glm::vec4 EnemyColor{1.0f};  // the bot fighter's colour
};

// {"LevelTemplate": "Levels/Platform", "BotType": "Easy", "EnemyColor": "#FF595E"}; the template and the
// bot type are required.
void from_json(const nlohmann::json& j, LevelInfo& info);

}  // namespace ink
