/*
 * Loads the chest list from JSON and looks chests up by type. Each entry resolves its reward path
 * to a loaded asset while parsing, so a bad reference fails at load and not when a chest is
 * opened.
 */
#include "src/economy/ChestsStorage.h"

#include "src/economy/RewardAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

// The pointer refers into availableChests, so changing that list can leave it dangling.
const ChestInfo* ChestsStorage::GetChestRewardInfo(ChestType type) const {
    for (const ChestInfo& info : availableChests)
        if (info.chestType == type) return &info;
    return nullptr;
}

void from_json(const nlohmann::json& j, ChestInfo& info) {
    JsonReader r(j);
    info.chestType = r.RequiredEnum<ChestType>("chestType");
    const auto path = r.Required<std::string>("ChestReward");
    info.ChestReward = JsonReader::Within("ChestReward", [&] {
        auto chest = std::dynamic_pointer_cast<ChestReward>(RewardAssets::Require(path));
        if (!chest) throw DataError("", "reward " + path + " is not a chest");
        return chest;
    });
    // An empty name counts as absent, leaving ChestTemplate unset.
    std::string look;
    r.Optional("ChestTemplate", look);
    if (!look.empty()) info.ChestTemplate = look;
    r.RejectUnknownFields();
}

void from_json(const nlohmann::json& j, ChestsStorage& storage) {
    JsonReader r(j);
    storage.availableChests = r.RequiredList<ChestInfo>("availableChests");
    r.RejectUnknownFields();
}

}  // namespace ink
