/*
 * Checks how reward files and the tables that refer to them are loaded, refused and cached, and
 * that start-up stops on broken content. Tests point eng::Resources at a scratch folder, write
 * small JSON files there, ask for them, and compare the result with the captured log. The content
 * root and the reward cache are shared state: UseFiles switches the root and clears the cache
 * together, and the fixture puts the root back at the end. The first test reads the authored
 * content instead, and the start-up test does so before it breaks copies of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/MainScene.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/GameTestFixture.h"
#include "src/economy/ChestReward.h"
#include "src/economy/ChestsStorage.h"
#include "src/economy/LevelRewardSettings.h"
#include "src/economy/MoneyReward.h"
#include "src/economy/RewardAssets.h"
#include "src/game/DataAssets.h"
#include "src/game/GameManager.h"
#include "src/ui/results/RewardUiSettings.h"

namespace ink {
namespace {

// A scratch content folder holding the files of one case.
class RewardAssetsTest : public gametest::GameTest {
protected:
    RewardAssetsTest() : previousRoot_(eng::Resources::ContentRoot()) {}
    // The root is static state, so it is restored for the next test. This body runs before
    // content_ is destroyed, so the root no longer points at the scratch folder when that goes.
    ~RewardAssetsTest() override { eng::Resources::SetContentRoot(previousRoot_); }

    // Replaces the scratch folder with one holding just these files. Keys are paths under data/
    // without the extension: Rewards/A becomes data/Rewards/A.json and is asked for as
    // Data/Rewards/A.
    void UseFiles(const std::map<std::string, std::string>& files) {
        content_ = std::make_unique<test::TempDir>();
        // An ofstream does not create folders, so these must exist before the files are written.
        std::filesystem::create_directories(content_->path() / "data" / "Rewards");
        for (const auto& [name, text] : files)
            std::ofstream(content_->path() / "data" / (name + ".json")) << text;
        eng::Resources::SetContentRoot(content_->path());
        // Without this, a reward cached by an earlier case could answer for a file of the same
        // name, such as Rewards/A.
        RewardAssets::Clear();
    }

    std::unique_ptr<test::TempDir> content_;
    std::filesystem::path previousRoot_;
};

const char* const kCoins =
    R"({"type": "Money", "rewardInfo": {"CurrencyType": "Coins", "CurrencyValue": 5}})";

TEST_F(RewardAssetsTest, TheAuthoredRewardsAndTablesLoad) {
    test::LogCatcher log;
    for (const char* path : {RewardAssets::kResultCoinsPath, RewardAssets::kResultGemsPath}) {
        auto reward = std::dynamic_pointer_cast<MoneyReward>(RewardAssets::Get(path));
        ASSERT_NE(reward, nullptr) << path;
        EXPECT_EQ(reward->Amount(), 0) << path;  // the result screen writes the amount
    }
    auto chests = RewardAssets::LoadTable<ChestsStorage>(ChestsStorage::kAssetPath);
    ASSERT_NE(chests, nullptr);
    for (ChestType type :
         {ChestType::Coins, ChestType::Gems, ChestType::DailyChest1, ChestType::DailyChest6}) {
        const ChestInfo* info = chests->GetChestRewardInfo(type);
        ASSERT_NE(info, nullptr) << ToString(type);
        EXPECT_EQ(info->ChestReward->ChestType, type);
    }
    auto levels = RewardAssets::LoadTable<LevelRewardSettings>(LevelRewardSettings::kAssetPath);
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->levelRewardInfos.empty());
    EXPECT_NE(DataAssets::LoadRequired<RewardUiSettings>(RewardUiSettings::kAssetPath), nullptr);
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(RewardAssetsTest, BadFilesAreRefusedWithTheFileAndTheFieldNamed) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string load;      // what is loaded: a reward path, or a table's name
        std::string file;      // the file the message must name
        std::string fragment;  // and the field
    };
    // An open JSON prefix; a case adds its entry and the closing brackets.
    const std::string ui = R"({"chestRewardIcon": "chest", "rewardUiInfos": [)";
    // The file named need not be the one loaded. In "cycle", A lists B and B's second entry is A
    // again, so loading A blames B.json at rewardsList[1]. In "missing content" the message names
    // Gone.json together with the entry that asked for it. In "typo in a field" the search is
    // case-sensitive, so a message with just the wrong spelling, rewardinfo, does not satisfy it.
    // In "icon missing for a currency" Coins alone has an entry, and Gems is the one reported.
    const Case cases[] = {
        {"missing", {}, "Data/Rewards/Nope", "Nope.json", "there is no file"},
        {"no type", {{"Rewards/A", R"({"rewardInfo": {}})"}}, "Data/Rewards/A", "A.json", "type: is missing"},
        {"unknown type",
         {{"Rewards/A", R"({"type": "Gift"})"}},
         "Data/Rewards/A",
         "A.json",
         "type: expected one of"},
        {"unknown currency",
         {{"Rewards/A", R"({"type": "Money", "rewardInfo": {"CurrencyType": "Gold", "CurrencyValue": 1}})"}},
         "Data/Rewards/A",
         "A.json",
         "rewardInfo.CurrencyType: expected one of Coins, Gems, Keys"},
        {"typo in a field",
         {{"Rewards/A", R"({"type": "Money", "rewardinfo": {}})"}},
         "Data/Rewards/A",
         "A.json",
         "rewardInfo"},
        {"empty chest",
         {{"Rewards/C", R"({"type": "Chest", "rewardsList": []})"}},
         "Data/Rewards/C",
         "C.json",
         "rewardsList: needs at least 1 entry"},
        {"missing content",
         {{"Rewards/C", R"({"type": "Chest", "rewardsList": ["Data/Rewards/Coins", "Data/Rewards/Gone"]})"},
          {"Rewards/Coins", kCoins}},
         "Data/Rewards/C",
         "Gone.json",
         "rewardsList[1]: reward Data/Rewards/Gone"},
        {"cycle",
         {{"Rewards/A", R"({"type": "Chest", "rewardsList": ["Data/Rewards/B"]})"},
          {"Rewards/B", R"({"type": "Chest", "rewardsList": ["Data/Rewards/Coins", "Data/Rewards/A"]})"},
          {"Rewards/Coins", kCoins}},
         "Data/Rewards/A",
         "B.json",
         "rewardsList[1]: reward Data/Rewards/A"},
        {"self",
         {{"Rewards/A", R"({"type": "Chest", "rewardsList": ["Data/Rewards/A"]})"}},
         "Data/Rewards/A",
         "A.json",
         "cycle"},
        {"storage names a money reward",
         {{"ChestsStorage",
           R"({"availableChests": [{"chestType": "Coins", "ChestReward": "Data/Rewards/Coins"}]})"},
          {"Rewards/Coins", kCoins}},
         "ChestsStorage",
         "ChestsStorage.json",
         "availableChests[0].ChestReward: reward Data/Rewards/Coins is not a chest"},
        {"storage chest type",
         {{"ChestsStorage",
           R"({"availableChests": [{"chestType": "Big", "ChestReward": "Data/Rewards/Coins"}]})"},
          {"Rewards/Coins", kCoins}},
         "ChestsStorage",
         "ChestsStorage.json",
         "availableChests[0].chestType"},
        {"level reward missing",
         {{"LevelRewardSettings",
           R"({"levelRewardInfos": [{"Level": 3, "LevelReward": "Data/Rewards/X"}]})"}},
         "LevelRewardSettings",
         "X.json",
         "levelRewardInfos[0].LevelReward: reward Data/Rewards/X"},
        {"negative level",
         {{"LevelRewardSettings",
           R"({"levelRewardInfos": [{"Level": -1, "LevelReward": "Data/Rewards/Coins"}]})"},
          {"Rewards/Coins", kCoins}},
         "LevelRewardSettings",
         "LevelRewardSettings.json",
         "levelRewardInfos[0].Level: must not be negative"},
        {"icon missing for a currency",
         {{"RewardUiSettings", ui + R"({"CurrencyType": "Coins", "CurrencySprite": "coin"}]})"}},
         "RewardUiSettings",
         "RewardUiSettings.json",
         "rewardUiInfos: has no entry for the currency Gems"},
        {"unknown sprite",
         {{"RewardUiSettings", ui + R"({"CurrencyType": "Coins", "CurrencySprite": "doubloon"}]})"}},
         "RewardUiSettings",
         "RewardUiSettings.json",
         "rewardUiInfos[0].CurrencySprite: there is no sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFiles(c.files);
        // Created inside the loop, after the files are in place, so that the one line expected
        // below belongs to this case.
        test::LogCatcher log;
        bool loaded = true;
        if (c.load == "ChestsStorage")
            loaded = RewardAssets::LoadTable<ChestsStorage>(ChestsStorage::kAssetPath) != nullptr;
        else if (c.load == "LevelRewardSettings")
            loaded = RewardAssets::LoadTable<LevelRewardSettings>(LevelRewardSettings::kAssetPath) != nullptr;
        else if (c.load == "RewardUiSettings")
            loaded = DataAssets::LoadRequired<RewardUiSettings>(RewardUiSettings::kAssetPath) != nullptr;
        else
            loaded = RewardAssets::Get(c.load) != nullptr;
        EXPECT_FALSE(loaded);
        // Exactly one line, even when the fault lies one level down: a chest refused because of
        // its content does not add a second message. The assertion also guards the indexing that
        // follows.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.file), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.fragment), std::string::npos) << log.lines()[0];
    }
}

TEST_F(RewardAssetsTest, AFixedFileLoadsOnTheNextRequest) {
    UseFiles({{"Rewards/C", R"({"type": "Chest", "rewardsList": ["Data/Rewards/Coins"]})"}});
    test::LogCatcher log;
    EXPECT_EQ(RewardAssets::Get("Data/Rewards/C"), nullptr);
    // Written directly rather than through UseFiles, which would clear the cache. The same request
    // must now succeed without that, so a refusal must not be remembered.
    std::ofstream(content_->path() / "data" / "Rewards" / "Coins.json") << kCoins;
    auto chest = std::dynamic_pointer_cast<ChestReward>(RewardAssets::Get("Data/Rewards/C"));
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->rewardsList.size(), 1u);
    // The same pointer, so the chest and a direct request share one cached reward.
    EXPECT_EQ(chest->rewardsList[0], RewardAssets::Get("Data/Rewards/Coins"));
    EXPECT_EQ(chest->ChestType, ChestType::Default);
}

// Start-up refuses the game's content when a reward table is broken, naming the file.
TEST_F(RewardAssetsTest, ABrokenRewardTableStopsStartUp) {
    RegisterContent();
    {
        // The unaltered content must pass first. The block ends this catcher before the cases
        // create theirs.
        test::LogCatcher log;
        ASSERT_TRUE(CheckGameData()) << log.lines().front();
        eng::GameObject* object = eng::Resources::Instantiate("Prefabs/GameManager");
        ASSERT_NE(object, nullptr);
        const GameManager* game = object->GetComponent<GameManager>();
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game->chestsStorage, nullptr);
        EXPECT_NE(game->levelRewardSettings, nullptr);
    }
    struct Case {
        const char* file;  // under data/
        const char* text;
        const char* named;
    };
    // A case replaces or adds one file in a copy of the real content. ResultCoins is valid JSON
    // with known names and is refused for paying Gems. Stray is refused although this test adds no
    // table entry that refers to it.
    const Case cases[] = {
        {"ChestsStorage",
         R"({"availableChests": [{"chestType": "Coins", "ChestReward": "Data/Rewards/Lost"}]})", "Lost.json"},
        {"LevelRewardSettings", R"({"levelRewardInfos": [{"Level": "three"}]})", "levelRewardInfos[0].Level"},
        {"RewardUiSettings", R"({"chestRewardIcon": "chest"})", "RewardUiSettings.json"},
        {"Rewards/ResultCoins",
         R"({"type": "Money", "rewardInfo": {"CurrencyType": "Gems", "CurrencyValue": 0}})", "ResultCoins"},
        {"Rewards/Stray", R"({"type": "Chest", "rewardsList": []})", "Stray.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Gives an empty folder and a cleared cache. The real content is then copied in from
        // previousRoot_, so apart from the file under test the check sees the content that passed
        // above.
        UseFiles({});
        std::filesystem::copy(
            previousRoot_, content_->path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::ofstream(content_->path() / "data" / (std::string(c.file) + ".json")) << c.text;
        eng::Resources::SetContentRoot(content_->path());
        test::LogCatcher log;
        EXPECT_FALSE(CheckGameData());
        ASSERT_FALSE(log.lines().empty());
        // Other lines may come before it; the last one must name the culprit.
        EXPECT_NE(log.lines().back().find(c.named), std::string::npos) << log.lines().back();
    }
}

}  // namespace
}  // namespace ink
