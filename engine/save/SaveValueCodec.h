#pragma once
// How a typed value becomes a JSON value in a save file and back.
//
// - bool, integers, floats and strings are JSON booleans, numbers and strings. Reading is strict: a
//   stored bool is not an int, a stored 2.5 is not an int, an integer outside the target type's range
//   is not that type. Any number within the target's range reads as a float.
// - Enumerations are stored as their integer value (never their name), so a declared value must not be
//   renumbered once players have saved it. Enums inside records follow nlohmann-json's default, which
//   is the same integer.
// - DateTime is its ISO text, "2026-12-23T10:00:00".
// - Anything else (records, vectors, maps of records) goes through nlohmann-json's to_json/from_json,
//   found by argument-dependent lookup next to the type. A number in it written as a double beyond
//   +-2^31 makes the whole value unreadable (see FindOutOfRangeNumber). A map keyed by strings becomes a JSON
//   object, a map keyed by anything else an array of [key, value] pairs.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/time/DateTime.h"

namespace eng {

template <typename T>
nlohmann::json EncodeSaveValue(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return nlohmann::json(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return nlohmann::json(value);
    }
}

namespace save_codec {

template <typename Int>
std::string DecodeInteger(const nlohmann::json& j, Int& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (!std::in_range<Int>(v)) return "the integer " + j.dump() + " is out of range";
        out = static_cast<Int>(v);
        return {};
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (!std::in_range<Int>(v)) return "the integer " + j.dump() + " is out of range";
        out = static_cast<Int>(v);
        return {};
    }
    return std::string("expected an integer, found ") + j.type_name();
}

// Inside a record a field's type is known only to its from_json, which converts a number without a
// range check (undefined for a double beyond the range of an int or a float). The game's records hold
// ints, floats and dates, so a number written with a fraction or exponent beyond +-2^31 is damage.
inline std::string FindOutOfRangeNumber(const nlohmann::json& j) {
    if (j.is_number_float()) {
        if (!(std::fabs(j.get<double>()) < 2147483648.0))
            return "the number " + j.dump() + " is out of range";
        return {};
    }
    if (j.is_structured()) {
        for (const auto& item : j)
            if (std::string error = FindOutOfRangeNumber(item); !error.empty()) return error;
    }
    return {};
}

}  // namespace save_codec

// Returns an empty string on success, otherwise why the stored value is not a T (out is then untouched).
template <typename T>
std::string DecodeSaveValue(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return std::string("expected a boolean, found ") + j.type_name();
        out = j.get<bool>();
        return {};
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        std::string error = save_codec::DecodeInteger(j, raw);
        if (error.empty()) out = static_cast<T>(raw);
        return error;
    } else if constexpr (std::is_integral_v<T>) {
        return save_codec::DecodeInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return std::string("expected a number, found ") + j.type_name();
        // A double beyond the range of a float does not convert (undefined behaviour, infinity at best).
        const double v = j.get<double>();
        if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max())))
            return "the number " + j.dump() + " is out of range";
        out = static_cast<T>(v);
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return std::string("expected a string, found ") + j.type_name();
        out = j.get<std::string>();
        return {};
    } else {
        if (std::string error = save_codec::FindOutOfRangeNumber(j); !error.empty()) return error;
        try {
            T value = j.get<T>();
            out = std::move(value);
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }
}

}  // namespace eng
