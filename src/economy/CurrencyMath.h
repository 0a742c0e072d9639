#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ink {

// balance + amount held within the range of int: a balance never wraps round to the other sign.
inline int AddCurrencyClamped(int balance, std::int64_t amount) {
    return static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{balance} + amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace ink
