#pragma once
// Checked reading of authored data assets. A reader wraps one JSON object; every read names the field
// it failed on, and a reader nested through Record/List prefixes the outer field, so a fault deep in a
// file reads "_locationInfos[2].LocationLevels[0].BotType: expected one of Easy, Medium, Hard, Tutorial,
// found \"Eazy\"". Failures are thrown as DataError; eng::Resources::Load<T> catches them and logs one
// line with the file, so from_json overloads can simply build a reader and read:
//
//     void from_json(const nlohmann::json& j, FightSettings& s) {
//         JsonReader r(j);
//         r.Optional("enemyUpdateWeaponTime", s.enemyUpdateWeaponTime);
//         r.RejectUnknownFields();
//     }
//
// Numbers must be finite; integers must be whole and in range; enums are written by their declared name
// (the type needs an EnumTraits specialisation). Vectors are [x, y] / [x, y, z], a joint drive is
// [spring, damper]. A value with a sensible range is read with Bounds, so that a value that would
// leave the game stuck (a negative force, a zero time step) stops the load with its field named:
//
//     r.Optional("hardHitForce", s.hardHitForce, Bounds::AtLeast(0));
#include <fmt/format.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/physics/JointDrive.h"
#include "src/core/EnumTraits.h"

namespace ink {

// A fault in a data asset: the dotted path of the field and what is wrong with it.
class DataError : public std::runtime_error {
public:
    DataError(std::string field, std::string reason);
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }
    // The same fault seen from the record that holds `outer`.
    DataError Within(std::string_view outer) const;

private:
    std::string field_;
    std::string reason_;
};

// The range a number must lie in; the low end is left out with Above. Applies to each component of a
// vector and to both values of a joint drive.
struct Bounds {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool lowOpen = false;

    static Bounds Within(double low, double high) { return {low, high, false}; }
    static Bounds AtLeast(double low) { return {low, std::numeric_limits<double>::infinity(), false}; }
    static Bounds Above(double low) { return {low, std::numeric_limits<double>::infinity(), true}; }
    static Bounds AboveUpTo(double low, double high) { return {low, high, true}; }

    bool Holds(double v) const { return (lowOpen ? v > low : v >= low) && v <= high; }
    // "must be within 0..1", "must be at least 0", "must be above 0".
    std::string Describe() const;
};

class JsonReader {
public:
    // Throws DataError when j is not an object.
    explicit JsonReader(const nlohmann::json& j);

    bool Has(std::string_view key) const;

    // The value of key; DataError when it is absent or not a T.
    template <typename T>
    T Required(std::string_view key) {
        return Convert<T>(key, Find(key, true));
    }
    // Leaves field as it was (its construction default) when key is absent.
    template <typename T>
    void Optional(std::string_view key, T& field) {
        if (const nlohmann::json* v = Find(key, false)) field = Convert<T>(key, v);
    }
    template <typename T>
    T OptionalOr(std::string_view key, T fallback) {
        Optional(key, fallback);
        return fallback;
    }
    // The same, with the value held to bounds. Only a value read from the file is checked, so a
    // default may stand for "not set".
    template <typename T>
    T Required(std::string_view key, const Bounds& bounds) {
        T value = Required<T>(key);
        Check(key, value, bounds);
        return value;
    }
    template <typename T>
    void Optional(std::string_view key, T& field, const Bounds& bounds) {
        if (const nlohmann::json* v = Find(key, false)) {
            T value = Convert<T>(key, v);
            Check(key, value, bounds);
            field = value;
        }
    }

    // Enums by declared name, as listed by their EnumTraits.
    template <typename E>
    E RequiredEnum(std::string_view key) {
        return ConvertEnum<E>(key, *Find(key, true));
    }
    template <typename E>
    void OptionalEnum(std::string_view key, E& field) {
        if (const nlohmann::json* v = Find(key, false)) field = ConvertEnum<E>(key, *v);
    }

    // A list whose elements are read with from_json (or as plain values); element faults are named
    // "key[i]...". minCount guards lists the game indexes into.
    template <typename T>
    std::vector<T> RequiredList(std::string_view key, std::size_t minCount = 0) {
        return ConvertList<T>(key, *Find(key, true), minCount);
    }
    template <typename T>
    void OptionalList(std::string_view key, std::vector<T>& field, std::size_t minCount = 0) {
        if (const nlohmann::json* v = Find(key, false)) field = ConvertList<T>(key, *v, minCount);
    }

    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
    glm::vec4 RequiredColor(std::string_view key);
    void OptionalColor(std::string_view key, glm::vec4& field);

    // A typo in a key would otherwise leave the default in use without a word.
    void RejectUnknownFields() const;
    // A nested object, read by the caller (null when absent).
    const nlohmann::json* OptionalObject(std::string_view key);

    // Runs read(), naming `field` in any fault it throws.
    template <typename Read>
    static auto Within(std::string_view field, Read&& read) -> decltype(read()) {
        try {
            return read();
        } catch (const DataError& e) {
            throw e.Within(field);
        } catch (const std::exception& e) {
            throw DataError(std::string(field), e.what());
        }
    }

    // Plain conversions of one JSON value, throwing DataError with an empty field.
    static float ToFloat(const nlohmann::json& v);
    static double ToDouble(const nlohmann::json& v);
    static long long ToInteger(const nlohmann::json& v, long long min, long long max);
    static bool ToBool(const nlohmann::json& v);
    static std::string ToString(const nlohmann::json& v);
    static glm::vec4 ToColor(const nlohmann::json& v);
    static glm::vec2 ToVec2(const nlohmann::json& v);
    static glm::vec3 ToVec3(const nlohmann::json& v);
    // [spring, damper], neither negative; the force cap stays unlimited.
    static eng::JointDrive ToJointDrive(const nlohmann::json& v);

    // Throws DataError(key, ...) when value is outside bounds.
    template <typename T>
    static void Check(std::string_view key, const T& value, const Bounds& bounds) {
        if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
            for (int i = 0; i < T::length(); ++i)
                CheckNumber(std::string(key) + "[" + std::to_string(i) + "]", value[i], bounds);
        } else if constexpr (std::is_same_v<T, eng::JointDrive>) {
            CheckNumber(std::string(key) + "[0]", value.positionSpring, bounds);
            CheckNumber(std::string(key) + "[1]", value.positionDamper, bounds);
        } else {
            static_assert(std::is_arithmetic_v<T>, "bounds apply to numbers, vectors and drives");
            CheckNumber(std::string(key), value, bounds);
        }
    }

    template <typename T>
    static T ToValue(const nlohmann::json& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return ToBool(v);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(ToInteger(v, static_cast<long long>(std::numeric_limits<T>::min()),
                                            static_cast<long long>(std::numeric_limits<T>::max())));
        } else if constexpr (std::is_same_v<T, float>) {
            return ToFloat(v);
        } else if constexpr (std::is_same_v<T, double>) {
            return ToDouble(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ToString(v);
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
            return ToColor(v);
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
            return ToVec2(v);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
            return ToVec3(v);
        } else if constexpr (std::is_same_v<T, eng::JointDrive>) {
            return ToJointDrive(v);
        } else {
            if constexpr (std::is_enum_v<T>) {
                return ConvertEnum<T>("", v);
            } else {
                return v.get<T>();  // a record with its own from_json
            }
        }
    }

private:
    const nlohmann::json* Find(std::string_view key, bool required);

    template <typename N>
    static void CheckNumber(const std::string& field, N value, const Bounds& bounds) {
        if (!bounds.Holds(static_cast<double>(value)))
            throw DataError(field, bounds.Describe() + ", found " + fmt::format("{}", value));
    }
    // Two or three numbers, named "[i]" when one is wrong.
    template <std::size_t N>
    static void ReadNumbers(const nlohmann::json& v, float (&out)[N], const char* shape);

    template <typename T>
    T Convert(std::string_view key, const nlohmann::json* v) {
        return Within(key, [&] { return ToValue<T>(*v); });
    }

    template <typename T>
    std::vector<T> ConvertList(std::string_view key, const nlohmann::json& v, std::size_t minCount) {
        if (!v.is_array())
            throw DataError(std::string(key), std::string("expected a list, found ") + Describe(v));
        if (v.size() < minCount)
            throw DataError(std::string(key), "needs at least " + std::to_string(minCount) +
                                                  (minCount == 1 ? " entry" : " entries") + ", found " +
                                                  std::to_string(v.size()));
        std::vector<T> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
            out.push_back(Within(field, [&] { return ToValue<T>(v[i]); }));
        }
        return out;
    }

    template <typename E>
    static E ConvertEnum(std::string_view key, const nlohmann::json& v) {
        if (v.is_string()) {
            const std::string text = v.get<std::string>();
            for (const EnumEntry<E>& e : EnumTraits<E>::entries)
                if (text == e.name) return e.value;
        }
        std::string allowed;
        for (const EnumEntry<E>& e : EnumTraits<E>::entries)
            allowed += (allowed.empty() ? "" : ", ") + std::string(e.name);
        throw DataError(std::string(key), "expected one of " + allowed + ", found " + Describe(v));
    }

    static std::string Describe(const nlohmann::json& v);

    const nlohmann::json& json_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace ink
