#pragma once
// The fighters' colours (Data/CharactersSettings) and the materials their
// bodies share: painting a material recolours every body part that wears it.
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/render/Material.h"
#include "src/fighters/PlayerColorInfo.h"

namespace ink {

class CharactersSettings {
public:
    static constexpr const char* kAssetPath = "Data/CharactersSettings";

    std::vector<PlayerColorInfo> playerColors;
    std::vector<glm::vec4> availableEnemyColors;
    // Made with the asset, shared by every fighter template built from it.
    std::shared_ptr<eng::Material> playerMaterial = eng::Material::Create("PlayerBody");
    std::vector<std::shared_ptr<eng::Material>> enemyMaterials{eng::Material::Create("EnemyBody")};
    std::shared_ptr<eng::Material> enemyMaterial;  // not used

    const std::vector<PlayerColorInfo>& PlayerColors() const { return playerColors; }

    void ChangePlayerColor(const glm::vec4& color) const;
    // Wraps index into the colour list by one step (past the end is 0, below 0
    // the last), paints the player's material and returns the wrapped index. An
    // empty list paints nothing and returns 0.
    int ChangePlayerColor(int index) const;
    // A random entry of availableEnemyColors (nothing when the list is empty).
    void RandomEnemyColor() const;
    void SetEnemyColor(const glm::vec4& color) const;
};

// {"playerColors": [{"Color": "#RRGGBB", "Sprite": "..."}],
// "availableEnemyColors": ["#RRGGBB"]}; playerColors needs at least one entry.
void from_json(const nlohmann::json& j, CharactersSettings& settings);

}  // namespace ink
