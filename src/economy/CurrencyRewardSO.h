/*
 * Gives a reward one int amount, which the inherited Collect adds to handler H through addData().
 */
#pragma once
#include "src/economy/CustomizableRewardSO.h"

namespace ink {

template <typename H>
class CurrencyRewardSO : public CustomizableRewardSO<H, int> {
public:
    int amountToAdd = 0;

    int addData() const override { return amountToAdd; }
    virtual int Amount() const { return amountToAdd; }
};

}  // namespace ink
