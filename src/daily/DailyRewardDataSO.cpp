/*
 * Loads the daily reward list from JSON, turning each asset path into a reward through
 * RewardAssets and keeping the order, since a reward's position is its day.
 */
#include "src/daily/DailyRewardDataSO.h"

#include <string>

#include "src/economy/RewardAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, DailyRewardDataSO& data) {
    JsonReader r(j);
    r.Optional("isTest", data.isTest);
    const auto paths = r.RequiredList<std::string>("rewards");
    // Each path is resolved under its place in the list, such as rewards[2] for the third.
    for (std::size_t i = 0; i < paths.size(); ++i)
        data.rewards.push_back(JsonReader::Within("rewards[" + std::to_string(i) + "]",
                                                  [&] { return RewardAssets::Require(paths[i]); }));
    r.RejectUnknownFields();
}

}  // namespace ink
