#pragma once
#include <cstdint>

#include "src/core/IntMath.h"

namespace ink {

// balance + amount held within the range of int: a balance never wraps round to the other sign.
inline int AddCurrencyClamped(int balance, std::int64_t amount) {
    return AddClamped(balance, amount);
}

}  // namespace ink
