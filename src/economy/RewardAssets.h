#pragma once
// The one loader of reward assets. Each path ("Data/Rewards/CoinsReward" -> content/data/Rewards/
// CoinsReward.json) gives one shared instance for the run, so an Amount written by one holder is seen by
// all; the cache is dropped when the engine shuts down. Files carry a "type" and that kind's fields:
//   {"type": "Money", "rewardInfo": {"CurrencyType": "Coins", "CurrencyValue": 100}}
//   {"type": "Chest", "ChestType": "Coins", "rewardsList": ["Data/Rewards/Coins100", ...]}
// A chest's contents are reward paths; a chest with none, a missing content or a cycle of chests is
// refused with the file and the field named.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/Resources.h"
#include "src/economy/Reward.h"

namespace ink {

class RewardAssets {
public:
    static constexpr const char* kFolder = "Data/Rewards";
    // The result screen's coin and gem rewards (authored at 0; the screen writes the match's amounts).
    static constexpr const char* kResultCoinsPath = "Data/Rewards/ResultCoins";
    static constexpr const char* kResultGemsPath = "Data/Rewards/ResultGems";

    // Builds a reward of one "type" from its file; throws DataError naming the field. Contents it
    // refers to are resolved with Require.
    using Loader = std::function<std::shared_ptr<Reward>(const nlohmann::json& j)>;

    // The shared reward; null after one log line naming the file and the field.
    static std::shared_ptr<Reward> Get(const std::string& path);
    // The same for a data asset that refers to a reward: throws DataError (with an empty field, so the
    // caller's JsonReader names its own field) saying which reward file failed and where.
    static std::shared_ptr<Reward> Require(const std::string& path);
    // A further kind of reward file ("Money" and "Chest" are built in).
    static void RegisterType(const std::string& type, Loader loader);
    static void Clear();  // also run when the engine shuts down

    // A table that refers to rewards (ChestsStorage, LevelRewardSettings), read afresh on every call:
    // the Resources cache would keep it past Clear, holding rewards that are no longer the shared ones.
    // Null after one log line naming the file and the field.
    template <typename T>
    static std::shared_ptr<const T> LoadTable(const std::string& path) {
        const nlohmann::json* j = ReadTable(path);
        if (!j) return nullptr;
        try {
            return std::make_shared<const T>(j->get<T>());
        } catch (const std::exception& e) {
            eng::Resources::ReportBadAsset(path, e.what());
            return nullptr;
        }
    }

private:
    static const nlohmann::json* ReadTable(const std::string& path);
};

}  // namespace ink
