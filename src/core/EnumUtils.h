#pragma once
// Enum helpers over the member table of EnumTraits<T> (see EnumTraits.h).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

#include "src/core/EnumTraits.h"

namespace ink {

struct EnumUtils {
    // The member at position (integer value of currentValue + value), clamped to the first and last
    // member. Positions are integer values, so the members must be 0, 1, 2... in declaration order.
    template <typename T>
    static T AddValueClamped(T currentValue, int value) {
        const auto& entries = EnumTraits<T>::entries;
        const std::int64_t last = static_cast<std::int64_t>(std::size(entries)) - 1;
        const std::int64_t position =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(currentValue) + value, 0, last);
        return entries[position].value;
    }

    template <typename T>
    static std::string_view ToString(T value) {
        for (const auto& e : EnumTraits<T>::entries)
            if (e.value == value) return e.name;
        return {};
    }
    template <typename T>
    static std::optional<T> Parse(std::string_view name) {
        for (const auto& e : EnumTraits<T>::entries)
            if (e.name == name) return e.value;
        return std::nullopt;
    }
    template <typename T>
    static int Count() {
        return static_cast<int>(std::size(EnumTraits<T>::entries));
    }
};

}  // namespace ink
