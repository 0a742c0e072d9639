#pragma once
// The ledger beside the balances: for each currency, what it has been granted and spent in all, and
// how many match results fell owed and how many were paid. It sits in the default save with the
// balances and is written in the same call as the change it explains, so a stop at any moment keeps
// both or neither; then a balance always equals granted less spent, and no result is paid more often
// than it fell owed. The soak reads it back after every kill.
#include <cstdint>
#include <string>

#include "src/economy/CurrencyType.h"

namespace ink {

class CoinLedger {
public:
    struct Keys {
        static constexpr const char* GrantedFormat = "ledger_granted_{0}";  // + the currency's name
        static constexpr const char* SpentFormat = "ledger_spent_{0}";
        static constexpr const char* ResultsOwed = "ledger_results_owed";
        static constexpr const char* ResultsPaid = "ledger_results_paid";
    };
    static std::string GrantedKey(CurrencyType type);
    static std::string SpentKey(CurrencyType type);

    // A balance went from `before` to `after` (ShopManager, the one writer of balances). A save from
    // before the ledger opens it with its balance as granted.
    static void RecordChange(CurrencyType type, int before, int after);
    // A result screen's coins fell owed (the match is over), or were paid (a claim, or at the next start).
    static void RecordResultOwed();
    static void RecordResultPaid();
};

}  // namespace ink
