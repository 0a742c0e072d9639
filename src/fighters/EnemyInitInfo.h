#pragma once
#include "src/fighters/BotInfo.h"
#include "src/fighters/CharacterInitInfo.h"

namespace ink {

// A bot's set-up: the common record plus its difficulty.
class EnemyInitInfo : public CharacterInitInfo {
public:
    ink::BotInfo BotInfo;
};

}  // namespace ink
