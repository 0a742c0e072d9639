// The soak's checker on small save folders: a sound one passes, and a doctored ledger, a result paid
// twice, a damaged or set-aside save, or progress gone backwards are each caught. Also the ledger as
// the game writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/save/SaveText.h"
#include "game/GameTestFixture.h"
#include "src/economy/ShopManager.h"
#include "src/sim/SoakCheck.h"
#include "support/TestEngine.h"

namespace ink::sim {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    // Binary mode keeps the bytes as they were encoded. The unnamed stream closes at the end of
    // the statement, so the file is complete before a check reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// A sound default save: 120 coins from 200 granted less 80 spent, 3 results owed and 2 paid.
nlohmann::json SoundDefaults() {
    // The gems agree as well, 5 granted less 0 spent, so a test that alters one entry sees the
    // fault of that entry and no other noise.
    return {{"currency_count_Coins", 120}, {"ledger_granted_Coins", 200}, {"ledger_spent_Coins", 80},
            {"currency_count_Gems", 5},    {"ledger_granted_Gems", 5},    {"ledger_spent_Gems", 0},
            {"ledger_results_owed", 3},    {"ledger_results_paid", 2},    {"player_battles_count", 3}};
}

// The second save gives the cases below a sound file to damage or to stand beside a damaged one.
void WriteFolder(const fs::path& dir, const nlohmann::json& defaults) {
    Write(dir / "default.save", eng::EncodeSaveText(defaults));
    Write(dir / "IdleData.save", eng::EncodeSaveText({{"FORCE_LEVEL", 2}}));
}

std::string Faults(const SoakCheckResult& r) {
    std::string all;
    for (const auto& f : r.faults) all += f + "\n";
    return all;
}

TEST(SoakCheckTest, ASoundFolderPassesAndItsLedgerIsRead) {
    test::TempDir dir;
    WriteFolder(dir.path(), SoundDefaults());
    // A file that is not a save, lying in the same folder, must not count as a fault.
    Write(dir.path() / "analytics.jsonl", "{\"event\":\"level_start\"}\n");
    // No earlier state is passed, so only the folder itself is judged.
    const SoakCheckResult r = CheckSaveFolder(dir.path(), std::nullopt);
    EXPECT_TRUE(r.faults.empty()) << Faults(r);
    EXPECT_EQ(r.ledger.balance[0], 120);
    EXPECT_EQ(r.ledger.battles, 3);
    // An empty folder is a fresh install: nothing to find.
    test::TempDir empty;
    EXPECT_TRUE(CheckSaveFolder(empty.path(), std::nullopt).faults.empty());
}

TEST(SoakCheckTest, EachFaultIsCaughtAndNamed) {
    struct Case {
        const char* what;
        // Writes the whole folder for its case, as each case starts from an empty one.
        std::function<void(const fs::path&)> doctor;
        const char* fault;
    };
    // Turns a change to the sound defaults into a step that writes a folder. The inner lambda
    // keeps its own copy of the change, because it runs later, in the loop, when the argument is
    // gone. Each run starts from new defaults, so no case sees another's edits.
    auto withDefaults = [](std::function<void(nlohmann::json&)> change) {
        return [change](const fs::path& dir) {
            nlohmann::json d = SoundDefaults();
            change(d);
            WriteFolder(dir, d);
        };
    };
    const Case cases[] = {
        {"coins added past the ledger",
         withDefaults([](nlohmann::json& d) { d["currency_count_Coins"] = 170; }),
         "Coins balance 170 is not the ledger's 200 granted less 80 spent"},
        {"a spend the ledger missed", withDefaults([](nlohmann::json& d) { d["ledger_spent_Gems"] = 3; }),
         "Gems balance 5 is not the ledger's"},
        {"a balance with no ledger", withDefaults([](nlohmann::json& d) {
             // Both entries go, so the checker has to report the missing ledger instead of holding
             // the balance against a ledger of zeros.
             d.erase("ledger_granted_Coins");
             d.erase("ledger_spent_Coins");
         }),
         "Coins balance 120 has no ledger"},
        {"a result paid twice", withDefaults([](nlohmann::json& d) { d["ledger_results_paid"] = 4; }),
         "one was paid twice"},
        {"a ledger entry of the wrong kind",
         withDefaults([](nlohmann::json& d) { d["ledger_granted_Coins"] = "200"; }),
         "ledger_granted_Coins is not a whole number"},
        {"a flipped byte",
         [](const fs::path& dir) {
             WriteFolder(dir, SoundDefaults());
             std::string text = eng::EncodeSaveText({{"FORCE_LEVEL", 2}});
             // The edit comes after the encoding and keeps the length, so only a check of the
             // content can notice it. The file must be refused, not read as a different level.
             text[text.find('2')] = '7';
             Write(dir / "IdleData.save", text);
         },
         "IdleData.save: does not load"},
        {"a torn file",
         [](const fs::path& dir) {
             WriteFolder(dir, SoundDefaults());
             // The text stops in the middle of a string, as a write cut short would leave it.
             Write(dir / "SkinsPlayerData.save", "{\"used\":\"to");
         },
         "SkinsPlayerData.save: does not load"},
        {"a save the game set aside",
         [](const fs::path& dir) {
             WriteFolder(dir, SoundDefaults());
             // The sound IdleData.save is still there, so the set-aside file is a fault by its
             // presence alone.
             Write(dir / "IdleData.save.corrupt", "garbage");
         },
         "IdleData.save.corrupt: the game found a damaged save"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        c.doctor(dir.path());
        const SoakCheckResult r = CheckSaveFolder(dir.path(), std::nullopt);
        // Looks for the named fault among all that were found; a case may raise others as well.
        EXPECT_NE(Faults(r).find(c.fault), std::string::npos) << c.what << ":\n" << Faults(r);
    }
}

TEST(SoakCheckTest, ProgressGoingBackwardsSinceTheLastCheckIsAFault) {
    test::TempDir dir;
    WriteFolder(dir.path(), SoundDefaults());
    LedgerState before = CheckSaveFolder(dir.path(), std::nullopt).ledger;
    // Equal figures are not a step back, so checking an unchanged folder twice finds nothing.
    EXPECT_TRUE(CheckSaveFolder(dir.path(), before).faults.empty());
    // The remembered state is raised instead of lowering the files: 260 against the 200 on disk,
    // and 5 battles against 3. The folder stays sound in itself, so only the comparison can find
    // these faults.
    before.granted[0] = 260;
    before.battles = 5;
    const std::string faults = Faults(CheckSaveFolder(dir.path(), before));
    EXPECT_NE(faults.find("Coins granted went back from 260 to 200"), std::string::npos) << faults;
    EXPECT_NE(faults.find("the matches played went back from 5 to 3"), std::string::npos) << faults;
}

class LedgerTest : public gametest::GameTest {};

TEST_F(LedgerTest, EveryChangeOfABalanceIsBookedBesideIt) {
    // A save from before the ledger: its balance opens the ledger.
    eng::SaveFiles::Save("currency_count_Coins", 50);
    ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 100));
    // A negative amount is booked as spent and leaves the granted figure alone.
    ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, -30));
    ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Gems, 7));
    // The checker reads files, so what was saved must have reached the disk first.
    ASSERT_TRUE(eng::SaveFiles::Flush());
    const SoakCheckResult r = CheckSaveFolder(dir.path(), std::nullopt);
    EXPECT_TRUE(r.faults.empty()) << Faults(r);
    EXPECT_EQ(r.ledger.balance[0], 120);
    // The opening 50 counts as granted: 50 + 100 = 150, less 30 spent, is the balance of 120.
    EXPECT_EQ(r.ledger.granted[0], 150);
    EXPECT_EQ(r.ledger.spent[0], 30);
    EXPECT_EQ(r.ledger.granted[1], 7);
}

}  // namespace
}  // namespace ink::sim
