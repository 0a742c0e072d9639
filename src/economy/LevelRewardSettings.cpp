/*
 * Reads the list of level rewards from JSON, resolving each reward path while loading, and looks
 * rewards up by level.
 */
#include "src/economy/LevelRewardSettings.h"

#include "src/economy/RewardAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

// Only an exact match pays: with entries for 3 and 5, level 4 gets null. The returned Reward is
// shared with the list, so a SetAmount on it changes later lookups too.
std::shared_ptr<Reward> LevelRewardSettings::GetRewardForLevel(int level) const {
    for (const LevelRewardInfo& info : levelRewardInfos)
        if (info.Level == level) return info.LevelReward;
    return nullptr;
}

void from_json(const nlohmann::json& j, LevelRewardInfo& info) {
    JsonReader r(j);
    info.Level = r.Required<int>("Level");
    // A level is a wins count; a negative one could never be reached.
    if (info.Level < 0) throw DataError("Level", "must not be negative");
    const auto path = r.Required<std::string>("LevelReward");
    info.LevelReward = JsonReader::Within("LevelReward", [&] { return RewardAssets::Require(path); });
    r.RejectUnknownFields();
}

void from_json(const nlohmann::json& j, LevelRewardSettings& settings) {
    JsonReader r(j);
    settings.levelRewardInfos = r.RequiredList<LevelRewardInfo>("levelRewardInfos");
    r.RejectUnknownFields();
}

}  // namespace ink
