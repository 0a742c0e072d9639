/*
 * Loads the fighters' colours from JSON and repaints the materials they share. Reading is strict,
 * so unknown fields are rejected, and a completed load has already painted the player material.
 * Later changes go through the ChangePlayerColor and SetEnemyColor calls, which pass over null
 * materials.
 */
#include "src/fighters/CharactersSettings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Random.h"
#include "src/core/ListUtills.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, PlayerColorInfo& info) {
    JsonReader r(j);
    info.Color = r.RequiredColor("Color");
    r.Optional("Sprite", info.Sprite);
    r.RejectUnknownFields();
}

void from_json(const nlohmann::json& j, CharactersSettings& settings) {
    JsonReader r(j);
    settings.playerColors = r.RequiredList<PlayerColorInfo>("playerColors", 1);
    settings.availableEnemyColors = r.RequiredList<glm::vec4>("availableEnemyColors");
    r.RejectUnknownFields();
    // front() relies on the minimum of one entry demanded when playerColors was read.
    settings.playerMaterial->SetColor(settings.playerColors.front().Color);
}

void CharactersSettings::ChangePlayerColor(const glm::vec4& color) const {
    if (playerMaterial) playerMaterial->SetColor(color);
}

int CharactersSettings::ChangePlayerColor(int index) const {
    if (playerColors.empty()) return 0;
    // With three colours, index 3 becomes 0 and index -1 becomes 2.
    const int i = ListUtills::ClampIndexCircle(playerColors, index);
    ChangePlayerColor(playerColors[static_cast<std::size_t>(i)].Color);
    return i;
}

void CharactersSettings::RandomEnemyColor() const {
    if (availableEnemyColors.empty()) return;
    // One colour is drawn for the whole list, so all enemy materials match.
    SetEnemyColor(ListUtills::GetRandomElement(availableEnemyColors));
}

void CharactersSettings::SetEnemyColor(const glm::vec4& color) const {
    for (const auto& material : enemyMaterials)
        if (material) material->SetColor(color);
}

}  // namespace ink
