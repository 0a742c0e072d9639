#pragma once

namespace ink {

// A fighter's strength: its maximum hit force and its base walking speed.
class CharacterSkillsInfo {
public:
    float ForceModificator = 0.0f;
    float SpeedModificator = 0.0f;
};

}  // namespace ink
