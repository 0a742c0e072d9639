/*
 * Checks the currency handlers against the save file: loading, change reports, saving on pause,
 * and the move of a save from its old file name. The handlers are singletons reached through
 * Instance() and share one file, with a key for each currency. The persistence tests put values in
 * with eng::SaveFiles or AddResource, write them with Flush or a pause, call Restart, and read the
 * balances again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/GameTestFixture.h"
#include "src/economy/KeysHandler.h"
#include "src/economy/MainMoneyHandler.h"
#include "src/economy/PremiumMoneyHandler.h"
#include "src/economy/ShopManager.h"

namespace ink {
namespace {

const char* const kFile = "CurrenciesData.save";
// U+0421 (Cyrillic capital Es) in UTF-8, then the Latin rest: the name released saves use.
const char* const kReleasedFile = "\xD0\xA1urrenciesData.save";

class CurrencyHandlerTest : public gametest::GameTest {
protected:
    // Appends reports to updates in the order they arrive. Reports sent before this call are
    // missed, so subscribe before the step under test.
    template <typename H>
    void Listen(H& handler) {
        handler.UpdateBalance.Subscribe([this](const CurrencyUpdateData& d) { updates.push_back(d); });
    }
    std::vector<CurrencyUpdateData> updates;
};

bool Same(const CurrencyUpdateData& a, const CurrencyUpdateData& b) {
    return a.newBalance == b.newBalance && a.oldBalance == b.oldBalance && a.isInit == b.isInit;
}

TEST_F(CurrencyHandlerTest, AReleasedSaveMovesToThePlainNameOnceAndKeepsEveryBalance) {
    namespace fs = std::filesystem;
    EXPECT_STREQ(MainMoneyHandler::saveFilePath, kFile);
    eng::SaveFiles::Save("CURRENCY_MAIN", 40, kReleasedFile);
    eng::SaveFiles::Save("CURRENCY_PREMIUM", 7, kReleasedFile);
    ASSERT_TRUE(eng::SaveFiles::Flush());
    // The second flush writes 41 and keeps the earlier file, with 40, as the copy. That is why the
    // damaged file below comes back as 40, not 41.
    eng::SaveFiles::Save("CURRENCY_MAIN", 41, kReleasedFile);
    ASSERT_TRUE(eng::SaveFiles::Flush());  // with a last good copy too
    Restart();

    EXPECT_EQ(MainMoneyHandler::Instance()->Balance(), 41);
    EXPECT_EQ(PremiumMoneyHandler::Instance()->Balance(), 7);
    EXPECT_EQ(KeysHandler::Instance()->Balance(), 0);
    EXPECT_TRUE(fs::exists(dir.path() / kFile));
    EXPECT_TRUE(fs::exists(dir.path() / (std::string(kFile) + ".bak")));
    EXPECT_FALSE(fs::exists(dir.path() / kReleasedFile));
    EXPECT_FALSE(fs::exists(dir.path() / (std::string(kReleasedFile) + ".bak")));

    // The last good copy came along: a damaged file is restored from it under the new name.
    std::ofstream(dir.path() / kFile) << "{\"CURRENCY_MAIN\": 4";
    Restart();
    EXPECT_EQ(MainMoneyHandler::Instance()->Balance(), 40);

    // Once moved, never again: an old file that turns up later replaces nothing and is left alone.
    MainMoneyHandler::Instance()->AddResource(5);
    // Pausing writes 40 + 5 = 45 under the new name, so the 999 in the old file has a saved value
    // to compete with.
    engine->SetPaused(true);
    eng::SaveFiles::Save("CURRENCY_MAIN", 999, kReleasedFile);
    ASSERT_TRUE(eng::SaveFiles::Flush());
    Restart();
    EXPECT_EQ(MainMoneyHandler::Instance()->Balance(), 45);
    EXPECT_EQ(PremiumMoneyHandler::Instance()->Balance(), 7);
    EXPECT_TRUE(fs::exists(dir.path() / kReleasedFile));
}

TEST_F(CurrencyHandlerTest, LoadsItsKeyAndReportsTheBalanceBeforeTheFirstTick) {
    eng::SaveFiles::Save("CURRENCY_MAIN", 20, kFile);
    MainMoneyHandler& coins = *MainMoneyHandler::Instance();
    EXPECT_EQ(coins.Balance(), 20);
    Listen(coins);
    // The balance was there before a frame had run. The first frame sends one report marked
    // isInit, with old and new both 20, and later frames send no more.
    Frames(1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(Same(updates[0], {20, 20, true}));
    Frames(3);
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(CurrencyHandlerTest, EnoughAddAndRemove) {
    eng::SaveFiles::Save("CURRENCY_MAIN", 20, kFile);
    MainMoneyHandler& coins = *MainMoneyHandler::Instance();
    EXPECT_TRUE(coins.IsEnoughCurrency(20));
    EXPECT_FALSE(coins.IsEnoughCurrency(21));
    EXPECT_TRUE(coins.IsEnoughCurrency(-5));
    Listen(coins);
    coins.RemoveResource(30);  // no floor: the caller checks
    coins.AddResource(15);
    EXPECT_EQ(coins.Balance(), 5);
    ASSERT_EQ(updates.size(), 2u);
    // 20 - 30 = -10, then -10 + 15 = 5. No frame runs in this test, so the initial report is not
    // among the two.
    EXPECT_TRUE(Same(updates[0], {-10, 20, false}));
    EXPECT_TRUE(Same(updates[1], {5, -10, false}));
}

TEST_F(CurrencyHandlerTest, AnAbsentKeyStartsAtZeroWhateverTheDefaultValue) {
    auto data = std::make_shared<CurrencyDataSO>();
    data->defaultValue = 500;
    PremiumMoneyHandler& gems = *PremiumMoneyHandler::Instance();
    gems.SetCurrencyData(data);
    // Loading again after the data is set gives the default of 500 its chance to apply; the
    // balance must stay 0 all the same.
    gems.LoadData();
    EXPECT_EQ(gems.Balance(), 0);
    EXPECT_EQ(gems.CurrencyData()->DefaultValue(), 500);
}

TEST_F(CurrencyHandlerTest, BalancesAreWrittenOnPauseAndReadAfterARestart) {
    MainMoneyHandler::Instance()->AddResource(40);
    PremiumMoneyHandler::Instance()->AddResource(7);
    KeysHandler::Instance()->AddResource(2);
    Frames(2);
    // Changes alone are not written; pausing is the moment to save.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / kFile));
    engine->SetPaused(true);
    engine->SetPaused(false);

    std::ifstream in(dir.path() / kFile);
    nlohmann::json file = nlohmann::json::parse(in);
    // The file can carry a checksum entry beside the balances. With it removed, the comparison
    // shows that the three handlers write their own keys to one file and nothing else.
    file.erase("#checksum");
    EXPECT_EQ(file,
              nlohmann::json::parse(R"({"CURRENCY_MAIN": 40, "CURRENCY_PREMIUM": 7, "CURRENCY_KEYS": 2})"));

    Restart();
    EXPECT_EQ(MainMoneyHandler::Instance()->Balance(), 40);
    EXPECT_EQ(PremiumMoneyHandler::Instance()->Balance(), 7);
    EXPECT_EQ(KeysHandler::Instance()->Balance(), 2);
}

TEST_F(CurrencyHandlerTest, TheHandlerLayerAndTheLiveBalancesAreIndependent) {
    MainMoneyHandler::Instance()->AddResource(100);
    // ShopManager keeps its own count: 100 coins added to the handler leave it at 0, and 5 added
    // to the shop leave the handler at 100.
    EXPECT_EQ(ShopManager::Instance()->GetCurrencyCount(CurrencyType::Coins), 0);
    ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 5));
    EXPECT_EQ(MainMoneyHandler::Instance()->Balance(), 100);
}

TEST_F(CurrencyHandlerTest, ABalanceNeverWrapsRound) {
    KeysHandler& keys = *KeysHandler::Instance();
    keys.AddResource(std::numeric_limits<int>::max());
    keys.AddResource(1);
    EXPECT_EQ(keys.Balance(), std::numeric_limits<int>::max());
    // Removing the lowest int means adding 2147483648, which an int cannot hold, so the amount
    // cannot simply be negated as an int. The balance must stay at the maximum.
    keys.RemoveResource(std::numeric_limits<int>::min());
    EXPECT_EQ(keys.Balance(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace ink
