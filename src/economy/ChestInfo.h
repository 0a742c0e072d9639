#pragma once
#include <memory>
#include <optional>
#include <string>

#include "src/economy/ChestReward.h"
#include "src/economy/ChestType.h"

namespace ink {

// One chest of ChestsStorage.
struct ChestInfo {
    ink::ChestType chestType = ink::ChestType::Default;
    std::shared_ptr<ink::ChestReward> ChestReward;
    // The name of the chest's look for the chest screen; none uses that screen's default.
    std::optional<std::string> ChestTemplate;
};

}  // namespace ink
