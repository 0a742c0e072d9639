#pragma once
// The one writer of the live currency balances, which live in the statistics store
// ("currency_count_Coins", ...). Earning and spending are one operation with a signed amount: the spender
// checks the balance first, and nothing here refuses a balance below zero.
#include "src/core/Event.h"
#include "src/core/SingletonComponent.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/CurrencyType.h"

namespace ink {

class ShopManager : public SingletonComponent<ShopManager> {
public:
    ENG_COMPONENT(ShopManager)

    ShopManager() = default;

    // (type, new balance, added amount); raised after the new balance is stored.
    Event<CurrencyType, int, int> OnCurrencyValueChanged;

    int GetCurrencyCount(CurrencyType type) const;
    // Adds info.CurrencyValue (negative spends) and stores it at once. A sum beyond the range of int is
    // held at the limit and logged rather than wrapped round.
    void AddCurrency(const CurrencyRewardInfo& info);
};

}  // namespace ink
