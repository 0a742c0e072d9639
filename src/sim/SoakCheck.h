#pragma once
// What the soak checks in a save folder after every kill, while no game runs in it: every save file
// loads, none was set aside as damaged, each balance equals what its ledger granted less what it
// spent, no match result was paid more often than it fell owed, and nothing the last check saw has
// gone backwards (a rolled-back save loses progress).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ink::sim {

struct LedgerState {
    static constexpr int kCurrencies = 3;  // Coins, Gems, Keys
    std::array<std::int64_t, kCurrencies> balance{};
    std::array<std::int64_t, kCurrencies> granted{};
    std::array<std::int64_t, kCurrencies> spent{};
    std::int64_t resultsOwed = 0;
    std::int64_t resultsPaid = 0;
    std::int64_t battles = 0;  // matches played, as the statistics count them
};

struct SoakCheckResult {
    std::vector<std::string> faults;  // one line each, naming the file and what is wrong
    LedgerState ledger;
};

SoakCheckResult CheckSaveFolder(const std::filesystem::path& folder,
                                const std::optional<LedgerState>& previous);

}  // namespace ink::sim
