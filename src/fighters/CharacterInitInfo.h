#pragma once
#include <memory>
#include <string>

namespace ink {

class SkinReward;

// What the match controller hands a fighter before it fights: health, name and
// flag.
class CharacterInitInfo {
public:
    virtual ~CharacterInitInfo() = default;

    float StartHealth = 0.0f;
    std::string Name;
    std::string FlagSprite;  // the flag image's name; bots only
    std::shared_ptr<SkinReward> Skin;  // worn from Init; none leaves the fighter bare
};

}  // namespace ink
