/*
 * Ties the load, change and save logic of CurrencyHandler to the key CURRENCY_KEYS, under which
 * the keys balance is stored.
 */
#pragma once
#include "src/economy/CurrencyHandler.h"

namespace ink {

// The handler-layer balance of keys.
class KeysHandler : public CurrencyHandler<KeysHandler> {
public:
    ENG_COMPONENT(KeysHandler)

    static constexpr const char* kSaveKey = "CURRENCY_KEYS";

    KeysHandler() = default;
    KeysHandler(const KeysHandler& other) = default;

    std::string SAVE_KEY() const override { return kSaveKey; }
};

}  // namespace ink
