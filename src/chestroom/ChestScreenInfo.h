#pragma once
#include "src/economy/ChestType.h"
#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

// Which chest the chest screen shows.
class ChestScreenInfo : public ScreenBaseShowInfo {
public:
    ChestScreenInfo() = default;
    explicit ChestScreenInfo(ink::ChestType type) : ChestType(type) {}
    ink::ChestType ChestType = ink::ChestType::Default;
};

}  // namespace ink
