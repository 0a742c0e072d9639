/*
 * Keeps saved running totals of currency granted and spent, plus counts of results owed and paid.
 * Each call loads, adjusts and saves.
 */
#include "src/economy/CoinLedger.h"

#include <fmt/format.h>

#include "engine/save/SaveFiles.h"

namespace ink {

using eng::SaveFiles;

std::string CoinLedger::GrantedKey(CurrencyType type) {
    return fmt::format(fmt::runtime(Keys::GrantedFormat), ToString(type));
}

std::string CoinLedger::SpentKey(CurrencyType type) {
    return fmt::format(fmt::runtime(Keys::SpentFormat), ToString(type));
}

void CoinLedger::RecordChange(CurrencyType type, int before, int after) {
    const std::string grantedKey = GrantedKey(type);
    const std::string spentKey = SpentKey(type);
    std::int64_t granted = 0, spent = 0;
    // The first record starts from the balance before the change, so granted minus spent equals
    // the balance: 100 to 70 with nothing stored saves granted 100, spent 30.
    if (auto stored = SaveFiles::TryLoad<std::int64_t>(grantedKey)) {
        granted = *stored;
        spent = SaveFiles::Load<std::int64_t>(spentKey, 0);
    } else if (before >= 0) {
        granted = before;
    } else {
        // A negative opening balance counts as spent; widening before negating keeps the lowest
        // int from overflowing.
        spent = -std::int64_t{before};
    }
    const std::int64_t change = std::int64_t{after} - before;
    if (change > 0) granted += change;
    if (change < 0) spent -= change;
    SaveFiles::Save(grantedKey, granted);
    SaveFiles::Save(spentKey, spent);
}

void CoinLedger::RecordResultOwed() {
    SaveFiles::Save(Keys::ResultsOwed, SaveFiles::Load<std::int64_t>(Keys::ResultsOwed, 0) + 1);
}

void CoinLedger::RecordResultPaid() {
    SaveFiles::Save(Keys::ResultsPaid, SaveFiles::Load<std::int64_t>(Keys::ResultsPaid, 0) + 1);
}

}  // namespace ink
