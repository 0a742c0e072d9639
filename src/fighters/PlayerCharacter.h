#pragma once
#include "src/fighters/Character.h"

namespace ink {

// The player's fighter: named after the stored player name, spawned facing +z.
class PlayerCharacter : public Character {
public:
    ENG_COMPONENT(PlayerCharacter)

    std::string CharacterName() const override;
    glm::quat SpawnRotation() const override { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }
};

}  // namespace ink
