/*
 * Judges a save folder in two passes: it first reads and decodes each save file, keeping the JSON
 * of the default one, then takes the ledger numbers from that JSON and tests them against each
 * other and against the previous check. Faults are gathered in a list instead of ending the check,
 * so one call can report several. The ledger is filled in either way, and the caller passes it
 * back as the next call's baseline.
 */
#include "src/sim/SoakCheck.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFiles.h"
#include "engine/save/SaveText.h"
#include "src/economy/CoinLedger.h"
#include "src/economy/CurrencyType.h"
#include "src/game/StatisticsManager.h"

namespace ink::sim {

namespace {

// The order here is the index into the arrays of LedgerState. Both loops below use it, so the two
// must keep the same length and order.
constexpr CurrencyType kCurrencies[LedgerState::kCurrencies] = {CurrencyType::Coins, CurrencyType::Gems,
                                                                CurrencyType::Keys};

// The size test comes first because the subtraction would wrap round for a name shorter than the
// tail.
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A whole number under `key`, or `fallback` when absent; a value of another kind is a fault.
std::int64_t Number(const nlohmann::json& file, const std::string& key, std::int64_t fallback,
                    std::vector<std::string>& faults) {
    const auto it = file.find(key);
    if (it == file.end()) return fallback;
    // A fraction such as 5.0 or a quoted "5" counts as another kind; the fallback then lets the
    // remaining checks go on.
    if (!it->is_number_integer()) {
        faults.push_back(fmt::format("default.save: {} is not a whole number", key));
        return fallback;
    }
    return it->get<std::int64_t>();
}

}  // namespace

SoakCheckResult CheckSaveFolder(const std::filesystem::path& folder,
                                const std::optional<LedgerState>& previous) {
    SoakCheckResult result;
    auto& faults = result.faults;
    // Stays an empty object when the default file is absent or does not load, so each number below
    // reads 0. If the last check saw 500 coins granted, the drop to 0 is then reported as lost
    // progress.
    nlohmann::json defaults = nlohmann::json::object();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (EndsWith(name, ".corrupt")) {
            faults.push_back(fmt::format("{}: the game found a damaged save and set it aside", name));
            continue;
        }
        if (!EndsWith(name, ".save")) continue;
        std::string text, reason;
        bool missing = false;
        nlohmann::json object;
        if (!eng::ReadWholeFile(entry.path(), text, missing, reason)) {
            faults.push_back(fmt::format("{}: does not read: {}", name, reason));
            continue;
        }
        if (std::string why = eng::DecodeSaveText(text, object); !why.empty()) {
            faults.push_back(fmt::format("{}: does not load: {}", name, why));
            continue;
        }
        if (name == eng::SaveFiles::kDefaultFile) defaults = std::move(object);
    }
    // When the folder cannot be opened the iterator starts at its end and the loop does not run;
    // this keeps that from passing as an empty folder.
    if (ec)
        faults.push_back(fmt::format("{}: cannot list the save folder: {}", folder.string(), ec.message()));

    LedgerState& now = result.ledger;
    for (int c = 0; c < LedgerState::kCurrencies; ++c) {
        const CurrencyType type = kCurrencies[c];
        now.balance[c] = Number(defaults, StatisticsManager::CurrencyKey(type), 0, faults);
        // Tells a ledger that was never started from one that holds 0, since Number returns 0 for
        // both.
        const bool opened = defaults.contains(CoinLedger::GrantedKey(type));
        now.granted[c] = Number(defaults, CoinLedger::GrantedKey(type), 0, faults);
        now.spent[c] = Number(defaults, CoinLedger::SpentKey(type), 0, faults);
        // A balance of 0 without a ledger is a fresh save and passes. With a ledger, 500 granted
        // and 120 spent demand a balance of exactly 380.
        if (!opened && now.balance[c] != 0) {
            faults.push_back(
                fmt::format("default.save: {} balance {} has no ledger", ToString(type), now.balance[c]));
        } else if (now.balance[c] != now.granted[c] - now.spent[c]) {
            faults.push_back(fmt::format(
                "default.save: {} balance {} is not the ledger's {} granted less {} spent ({})",
                ToString(type), now.balance[c], now.granted[c], now.spent[c], now.granted[c] - now.spent[c]));
        }
    }
    now.resultsOwed = Number(defaults, CoinLedger::Keys::ResultsOwed, 0, faults);
    now.resultsPaid = Number(defaults, CoinLedger::Keys::ResultsPaid, 0, faults);
    now.battles = Number(defaults, StatisticsManager::Keys::PlayerBattlesCount, 0, faults);
    // Fewer paid than owed is no fault: a result may still be waiting for its payment when the
    // game stops.
    if (now.resultsPaid > now.resultsOwed)
        faults.push_back(
            fmt::format("default.save: {} match results were paid but only {} fell owed: one was paid twice",
                        now.resultsPaid, now.resultsOwed));

    // Only totals that should never shrink are compared, and an equal value passes. Balances are
    // left out because spending lowers them: granted 500 then 480 is a fault, a balance of 380
    // then 80 is not.
    if (previous) {
        auto backwards = [&](const char* what, std::int64_t before, std::int64_t after) {
            if (after < before)
                faults.push_back(fmt::format("default.save: {} went back from {} to {} (progress was lost)",
                                             what, before, after));
        };
        for (int c = 0; c < LedgerState::kCurrencies; ++c) {
            const std::string type = ToString(kCurrencies[c]);
            backwards((type + " granted").c_str(), previous->granted[c], now.granted[c]);
            backwards((type + " spent").c_str(), previous->spent[c], now.spent[c]);
        }
        backwards("the results owed", previous->resultsOwed, now.resultsOwed);
        backwards("the matches played", previous->battles, now.battles);
    }
    return result;
}

}  // namespace ink::sim
