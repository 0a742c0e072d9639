#pragma once

namespace ink {

// What a currency handler tells its listeners; isInit marks the first report of a loaded balance.
struct CurrencyUpdateData {
    int newBalance = 0;
    int oldBalance = 0;
    bool isInit = false;

    CurrencyUpdateData() = default;
    CurrencyUpdateData(int newBalance, int oldBalance, bool isInit)
        : newBalance(newBalance), oldBalance(oldBalance), isInit(isInit) {}
};

}  // namespace ink
