// The chest room's reward pools as a data asset: what loads, and faults named by file and field.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/resources/Resources.h"
#include "game/GameTestFixture.h"
#include "src/chestroom/ChestRoomDataSO.h"
#include "src/economy/RewardAssets.h"

namespace ink::chesttest {
namespace {

// Gives each test a content folder of its own, and puts the previous content root back afterwards.
class ChestRoomDataTest : public gametest::GameTest {
protected:
    ChestRoomDataTest() : previousRoot_(eng::Resources::ContentRoot()) {}
    // The destructor body runs before content_ is destroyed, so the root no longer points at the
    // temporary folder when its owner goes away.
    ~ChestRoomDataTest() override { eng::Resources::SetContentRoot(previousRoot_); }

    // Writes two rewards the pools can refer to, 5 coins and 1 gem, next to the room file under
    // test. The JSON names them without extension, as in Data/Rewards/Coins.
    void UseData(const std::string& room) {
        content_ = std::make_unique<test::TempDir>();
        const auto data = content_->path() / "data";
        std::filesystem::create_directories(data / "Rewards");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything loads it.
        std::ofstream(data / "Rewards" / "Coins.json")
            << R"({"type": "Money", "rewardInfo": {"CurrencyType": "Coins", "CurrencyValue": 5}})";
        std::ofstream(data / "Rewards" / "Gems.json")
            << R"({"type": "Money", "rewardInfo": {"CurrencyType": "Gems", "CurrencyValue": 1}})";
        std::ofstream(data / "ChestRoomData.json") << room;
        eng::Resources::SetContentRoot(content_->path());
        // Several rooms can be loaded in one test, so the rewards are cleared after the root has
        // moved to the new folder.
        RewardAssets::Clear();
    }
    std::shared_ptr<const ChestRoomDataSO> Load() {
        return RewardAssets::LoadTable<ChestRoomDataSO>(ChestRoomDataSO::kAssetPath);
    }

    std::unique_ptr<test::TempDir> content_;
    std::filesystem::path previousRoot_;
};

TEST_F(ChestRoomDataTest, PoolsLoadAsTheSharedRewardsAndNameTheirFiles) {
    // Each pool holds a single distinct reward, the base one listed twice, so a random draw could
    // not change the results expected below.
    UseData(R"({"baseRewards": ["Data/Rewards/Coins", "Data/Rewards/Coins"],
                "secondBestRewards": ["Data/Rewards/Gems"], "closedElementSprite": "chest"})");
    auto data = Load();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->bestRewards.empty());
    // Compares pointers: the pool holds the same shared object that Get returns, not an equal
    // copy.
    EXPECT_EQ(data->baseRewards[0], RewardAssets::Get("Data/Rewards/Coins"));
    EXPECT_EQ(data->PathOf(data->secondBestRewards[0].get()), "Data/Rewards/Gems");
    ChestRoomRewardsReturnData last;
    data->GetRewards(last, true);
    ASSERT_EQ(last.rewards.size(), 3u);
    // With bestRewards left out, the best reward comes from secondBestRewards, and it takes the
    // first of the three places.
    EXPECT_EQ(last.bestReward, data->secondBestRewards[0]);
    EXPECT_EQ(last.rewards[0], last.bestReward);
    ChestRoomRewardsReturnData first;
    data->GetRewards(first, false);
    // Without the last-stage flag there is no best reward, and the whole set comes from the base
    // pool.
    EXPECT_EQ(first.bestReward, nullptr);
    for (const auto& r : first.rewards) EXPECT_EQ(r, data->baseRewards[0]);
}

TEST_F(ChestRoomDataTest, FaultsAreRefusedWithTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* json;
        const char* fragment;
    };
    // Each row breaks one thing in an otherwise valid room. The last one shows that an unknown key
    // is refused and not silently ignored.
    const Case cases[] = {
        {"empty base pool",
         R"({"baseRewards": [], "secondBestRewards": ["Data/Rewards/Gems"], "closedElementSprite": "chest"})",
         "baseRewards: needs at least 1 entry"},
        {"no best pool", R"({"baseRewards": ["Data/Rewards/Coins"], "closedElementSprite": "chest"})",
         "secondBestRewards"},
        {"missing reward",
         R"({"baseRewards": ["Data/Rewards/Coins", "Data/Rewards/Gone"], "secondBestRewards": ["Data/Rewards/Gems"], "closedElementSprite": "chest"})",
         "baseRewards[1]"},
        {"unknown sprite",
         R"({"baseRewards": ["Data/Rewards/Coins"], "secondBestRewards": ["Data/Rewards/Gems"], "closedElementSprite": "box"})",
         "closedElementSprite: there is no sprite"},
        {"typo",
         R"({"baseRewards": ["Data/Rewards/Coins"], "secondBestRewards": ["Data/Rewards/Gems"], "closedElementSprite": "chest", "bestReward": []})",
         "bestReward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseData(c.json);
        // Created after UseData, so the lines it holds come from the load alone.
        test::LogCatcher log;
        EXPECT_EQ(Load(), nullptr);
        // One fault gives exactly one line, and that line has to name both the file and the field.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("ChestRoomData"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.fragment), std::string::npos) << log.lines()[0];
    }
}

}  // namespace
}  // namespace ink::chesttest
