/*
 * Converts JSON values into checked C++ values and builds the error path for those that do not
 * fit. A read looks its key up through Find, which records it as known, and then runs a static
 * conversion. Conversions do not know the key, so they throw with an empty field or just an index,
 * and Within puts the outer name in front on the way out. RejectUnknownFields compares the object
 * with the recorded keys, so it belongs after the last read.
 */
#include "src/core/JsonReader.h"

#include <cmath>

namespace ink {

using nlohmann::json;

// The base class is initialised first, so the message is built from both strings before they are
// moved into the members.
DataError::DataError(std::string field, std::string reason)
    : std::runtime_error(field.empty() ? reason : field + ": " + reason),
      field_(std::move(field)),
      reason_(std::move(reason)) {}

// An index joins without a dot: within "a[2]", the field "[0]" gives "a[2][0]" and "b" gives
// "a[2].b". An empty field gives the outer name alone.
DataError DataError::Within(std::string_view outer) const {
    std::string path(outer);
    if (!field_.empty()) path += (field_.front() == '[' ? "" : ".") + field_;
    return DataError(std::move(path), reason_);
}

// Only a reference is kept, so the JSON value must outlive the reader.
JsonReader::JsonReader(const json& j) : json_(j) {
    if (!j.is_object()) throw DataError("", "expected an object, found " + Describe(j));
}

// Does not record the key: a field that is only tested here is still rejected as unknown.
bool JsonReader::Has(std::string_view key) const {
    return json_.find(key) != json_.end();
}

const json* JsonReader::Find(std::string_view key, bool required) {
    auto it = json_.find(key);
    if (it == json_.end()) {
        if (required) throw DataError(std::string(key), "is missing");
        return nullptr;
    }
    // Recorded before the value is converted, and only when present; the returned pointer refers
    // into the caller's JSON.
    read_.emplace(key);
    return &*it;
}

glm::vec4 JsonReader::RequiredColor(std::string_view key) {
    return Required<glm::vec4>(key);
}

void JsonReader::OptionalColor(std::string_view key, glm::vec4& field) {
    Optional(key, field);
}

// Marks only the outer key as known; the fields inside need a reader of their own.
const json* JsonReader::OptionalObject(std::string_view key) {
    const json* v = Find(key, false);
    if (v && !v->is_object())
        throw DataError(std::string(key), std::string("expected an object, found ") + v->type_name());
    return v;
}

void JsonReader::RejectUnknownFields() const {
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (read_.find(it.key()) == read_.end()) throw DataError(it.key(), "is not a known field");
}

// Lists and objects are named by type only, which keeps a large value out of the message.
std::string JsonReader::Describe(const json& v) {
    if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
    if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
    return std::string(v.type_name());
}

double JsonReader::ToDouble(const json& v) {
    if (!v.is_number()) throw DataError("", "expected a number, found " + Describe(v));
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw DataError("", "expected a finite number");
    return d;
}

float JsonReader::ToFloat(const json& v) {
    const double d = ToDouble(v);
    // Checked while still a double, because converting a value beyond float's range is undefined.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw DataError("", "the number " + v.dump() + " is too large");
    return static_cast<float>(d);
}

long long JsonReader::ToInteger(const json& v, long long min, long long max) {
    // Tested first because the library also counts unsigned values as integers, and a huge one
    // would turn negative as a long long. For an int field, 3000000000 fails here while -1 goes on
    // to the signed branch.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(max))
            throw DataError("", "the integer " + v.dump() + " is too large");
        return static_cast<long long>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        if (i < min || i > max) throw DataError("", "the integer " + v.dump() + " is out of range");
        return i;
    }
    // 3.0 is fine, 2.5 is not.
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(min) &&
            d <= static_cast<double>(max))
            return static_cast<long long>(d);
    }
    throw DataError("", "expected a whole number, found " + Describe(v));
}

bool JsonReader::ToBool(const json& v) {
    if (!v.is_boolean()) throw DataError("", "expected true or false, found " + Describe(v));
    return v.get<bool>();
}

std::string JsonReader::ToString(const json& v) {
    if (!v.is_string()) throw DataError("", "expected a string, found " + Describe(v));
    return v.get<std::string>();
}

// An open high end is tested first, so Above(0) gives "must be above 0", while AboveUpTo(0, 1)
// reaches the third form, "must be above 0 and at most 1".
std::string Bounds::Describe() const {
    const bool noLow = low == -std::numeric_limits<double>::infinity();
    const bool noHigh = high == std::numeric_limits<double>::infinity();
    if (noHigh) return fmt::format("must be {} {}", lowOpen ? "above" : "at least", low);
    if (noLow) return fmt::format("must be at most {}", high);
    if (lowOpen) return fmt::format("must be above {} and at most {}", low, high);
    return fmt::format("must be within {}..{}", low, high);
}

template <std::size_t N>
void JsonReader::ReadNumbers(const json& v, float (&out)[N], const char* shape) {
    // The length must match exactly; missing components are not filled in and extra ones are not
    // ignored.
    if (!v.is_array() || v.size() != N)
        throw DataError("", std::string("expected ") + shape + ", found " + Describe(v));
    for (std::size_t i = 0; i < N; ++i)
        out[i] = Within("[" + std::to_string(i) + "]", [&] { return ToFloat(v[i]); });
}

glm::vec2 JsonReader::ToVec2(const json& v) {
    float c[2];
    ReadNumbers(v, c, "[x, y]");
    return {c[0], c[1]};
}

glm::vec3 JsonReader::ToVec3(const json& v) {
    float c[3];
    ReadNumbers(v, c, "[x, y, z]");
    return {c[0], c[1], c[2]};
}

eng::JointDrive JsonReader::ToJointDrive(const json& v) {
    float c[2];
    ReadNumbers(v, c, "[spring, damper]");
    // Both values are checked together, so this fault names the drive as a whole and not an index.
    if (c[0] < 0.0f || c[1] < 0.0f) throw DataError("", "a spring and a damper cannot be negative");
    eng::JointDrive drive;
    drive.positionSpring = c[0];
    drive.positionDamper = c[1];
    return drive;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

glm::vec4 JsonReader::ToColor(const json& v) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1 and stays there for the seven-character form, which fills only
            // three channels.
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool ok = true;
            // Each channel takes two digits after the '#': in "#FF595E", 59 is 5 * 16 + 9 = 89,
            // and 89 / 255 is about 0.35.
            for (std::size_t c = 0; 1 + c * 2 < text.size(); ++c) {
                const int hi = HexDigit(text[1 + c * 2]);
                const int lo = HexDigit(text[2 + c * 2]);
                // A bad digit does not end the loop; the channels are then discarded and the text
                // falls through to the error at the end.
                if (hi < 0 || lo < 0) ok = false;
                channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {channels[0], channels[1], channels[2], channels[3]};
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Filled with ones so that a list of three leaves alpha opaque.
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < v.size(); ++i) {
            c[static_cast<int>(i)] = Within("[" + std::to_string(i) + "]", [&] { return ToFloat(v[i]); });
            if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f)
                throw DataError("[" + std::to_string(i) + "]", "a colour channel must be within 0..1");
        }
        return c;
    }
    // Reached by a wrong type, a wrong length and bad hex digits alike; a bad element in a list of
    // three or four has already thrown with its index.
    throw DataError("", "expected a colour like \"#FF595E\" or [r, g, b, a], found " + Describe(v));
}

}  // namespace ink
