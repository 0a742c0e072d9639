/*
 * Supplies the CurrencyHandler template with the save key for this balance, which keeps it apart
 * from a balance saved under another key.
 */
#pragma once
#include "src/economy/CurrencyHandler.h"

namespace ink {

// The handler-layer balance of gems.
class PremiumMoneyHandler : public CurrencyHandler<PremiumMoneyHandler> {
public:
    ENG_COMPONENT(PremiumMoneyHandler)

    static constexpr const char* kSaveKey = "CURRENCY_PREMIUM";

    PremiumMoneyHandler() = default;
    PremiumMoneyHandler(const PremiumMoneyHandler& other) = default;

    std::string SAVE_KEY() const override { return kSaveKey; }
};

}  // namespace ink
