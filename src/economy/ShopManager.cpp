/*
 * Applies signed changes to the balances kept in StatisticsManager. AddCurrency clamps the sum,
 * stores it, records it in CoinLedger and then tells the listeners, so a listener that reads the
 * balance sees the new one.
 */
#include "src/economy/ShopManager.h"

#include <cstdint>

#include "engine/log/Log.h"
#include "src/economy/CoinLedger.h"
#include "src/economy/CurrencyMath.h"
#include "src/game/StatisticsManager.h"

namespace ink {

int ShopManager::GetCurrencyCount(CurrencyType type) const {
    return StatisticsManager::Instance().GetCurrency(type);
}

void ShopManager::AddCurrency(const CurrencyRewardInfo& info) {
    const int old = GetCurrencyCount(info.CurrencyType);
    const int stored = AddCurrencyClamped(old, info.CurrencyValue);
    // The true sum is taken in 64 bits and differs from the stored one only after clamping:
    // 2147483600 + 100 is held at 2147483647.
    if (std::int64_t{stored} != std::int64_t{old} + info.CurrencyValue)
        eng::Log::Warning("{} balance {} + {} is out of range; held at {}", ToString(info.CurrencyType), old,
                          info.CurrencyValue, stored);
    StatisticsManager::Instance().SetCurrency(info.CurrencyType, stored);
    CoinLedger::RecordChange(info.CurrencyType, old, stored);
    if (!OnCurrencyValueChanged.empty())
        OnCurrencyValueChanged.Invoke(info.CurrencyType, GetCurrencyCount(info.CurrencyType),
                                      info.CurrencyValue);
}

}  // namespace ink
