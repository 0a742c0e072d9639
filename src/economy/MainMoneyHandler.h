/*
 * Ties the load, change and save logic of CurrencyHandler to the key CURRENCY_MAIN, under which
 * the coin balance is stored.
 */
#pragma once
#include "src/economy/CurrencyHandler.h"

namespace ink {

// The handler-layer balance of coins.
class MainMoneyHandler : public CurrencyHandler<MainMoneyHandler> {
public:
    ENG_COMPONENT(MainMoneyHandler)

    static constexpr const char* kSaveKey = "CURRENCY_MAIN";

    MainMoneyHandler() = default;
    MainMoneyHandler(const MainMoneyHandler& other) = default;

    std::string SAVE_KEY() const override { return kSaveKey; }
};

}  // namespace ink
