/*
 * Reads the reward pools from JSON and draws stages from them. While reading, each entry's path
 * and address go into two parallel lists, through which PathOf later turns a reward back into its
 * file name. Draws leave the pools unchanged, so one table serves any number of visits.
 */
#include "src/chestroom/ChestRoomDataSO.h"

#include <algorithm>

#include "engine/platform/Random.h"
#include "engine/render/CodeSprites.h"
#include "src/economy/RewardAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {

// Picks without removing, so the same shared reward can turn up several times, even within one
// stage.
std::shared_ptr<Reward> Draw(const std::vector<std::shared_ptr<Reward>>& pool) {
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(pool.size())))];
}

std::vector<std::shared_ptr<Reward>> ReadPool(JsonReader& r, ChestRoomDataSO& data, const char* field,
                                              std::size_t minCount, bool required = true) {
    std::vector<std::string> paths;
    if (required)
        paths = r.RequiredList<std::string>(field, minCount);
    else
        r.OptionalList(field, paths, minCount);
    std::vector<std::shared_ptr<Reward>> pool;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Names the entry's place for error messages, such as baseRewards[2] for the third path.
        const std::string at = std::string(field) + "[" + std::to_string(i) + "]";
        pool.push_back(JsonReader::Within(at, [&] { return RewardAssets::Require(paths[i]); }));
        // Both lists must grow together, as PathOf uses one index for the two.
        data.rewardPaths.push_back(paths[i]);
        data.pathRewards.push_back(pool.back().get());
    }
    return pool;
}

}  // namespace

void ChestRoomDataSO::GetRewards(ChestRoomRewardsReturnData& data, bool getBest) const {
    std::vector<std::shared_ptr<Reward>> rewards;
    rewards.push_back(getBest ? GetBestReward() : GetBaseReward());
    rewards.push_back(GetBaseReward());
    rewards.push_back(GetBaseReward());
    // Copied before the vector is moved away on the next line.
    std::shared_ptr<Reward> best = getBest ? rewards.front() : nullptr;
    data = ChestRoomRewardsReturnData(std::move(rewards), std::move(best));
}

std::shared_ptr<Reward> ChestRoomDataSO::GetBestReward() const {
    return Draw(secondBestRewards);
}

std::shared_ptr<Reward> ChestRoomDataSO::GetBaseReward() const {
    return Draw(baseRewards);
}

eng::Sprite ChestRoomDataSO::ClosedElementSprite() const {
    const eng::CodeSprite sprite = eng::CodeSprites::Get(closedElementSprite);
    return sprite ? eng::Sprite::FromTexture(sprite.texture, sprite.border) : eng::Sprite{};
}

std::string ChestRoomDataSO::PathOf(const Reward* reward) const {
    // The first match wins; an entry listed in several pools was recorded once for each.
    for (std::size_t i = 0; i < pathRewards.size(); ++i)
        if (pathRewards[i] == reward) return rewardPaths[i];
    return {};
}

void from_json(const nlohmann::json& j, ChestRoomDataSO& data) {
    JsonReader r(j);
    // ReadPool only appends, so entries of an earlier read have to go before the three pools are
    // filled.
    data.rewardPaths.clear();
    data.pathRewards.clear();
    // An empty pool would leave the draw with nothing to return.
    data.baseRewards = ReadPool(r, data, "baseRewards", 1);
    data.bestRewards = ReadPool(r, data, "bestRewards", 0, false);
    data.secondBestRewards = ReadPool(r, data, "secondBestRewards", 1);
    data.closedElementSprite = r.Required<std::string>("closedElementSprite");
    // Checking the name while loading turns a misspelt sprite into a load error instead of an
    // empty tile face later.
    const auto& known = eng::CodeSprites::names();
    if (std::find(known.begin(), known.end(), data.closedElementSprite) == known.end())
        throw DataError("closedElementSprite", "there is no sprite \"" + data.closedElementSprite + "\"");
    r.RejectUnknownFields();
}

}  // namespace ink
