#pragma once
#include <string>

namespace ink {

// What the match controller hands a fighter before it fights: health, name and
// flag.
class CharacterInitInfo {
public:
    virtual ~CharacterInitInfo() = default;

    float StartHealth = 0.0f;
    std::string Name;
    std::string FlagSprite;  // the flag image's name; bots only
};

}  // namespace ink
