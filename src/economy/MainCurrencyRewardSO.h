#pragma once
#include "src/economy/CurrencyRewardSO.h"
#include "src/economy/MainMoneyHandler.h"

namespace ink {

// Coins into MainMoneyHandler's own balance; ShopManager's coins are not touched.
class MainCurrencyRewardSO : public CurrencyRewardSO<MainMoneyHandler> {
public:
    MainCurrencyRewardSO() = default;
    explicit MainCurrencyRewardSO(int amount) { amountToAdd = amount; }

    MainMoneyHandler* handler() const override { return MainMoneyHandler::Instance(); }
    // The icon named by the handler's CurrencyData; none when it has no data.
    eng::Sprite Sprite() const override;
};

}  // namespace ink
