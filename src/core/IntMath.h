#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ink {

// value + amount held within the range of int: a stored counter never wraps round to the other sign.
inline int AddClamped(int value, std::int64_t amount) {
    return static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{value} + amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace ink
