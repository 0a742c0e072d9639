/*
 * Turns parsed JSON into templates, strokes, accuracy bands and weapon entries, and loads them
 * from files. The small readers throw at the first fault, Within puts the field's name in front as
 * the exception passes outward, and the from_json overloads reach each other through get<>. The
 * Parse and Load functions are where those exceptions stop, becoming an error string, a log line
 * or a left-out entry. LoadGestureInfos asks a source function for its templates, so the content
 * folder is only one way to supply them.
 */
#include "src/drawing/gesture/GestureJson.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/resources/DataFile.h"

namespace ink {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Runs read() and prefixes any failure with the field's name.
template <typename Read>
void Within(const std::string& field, Read&& read) {
    try {
        read();
    } catch (const std::exception& e) {
        // An inner message that starts with an index is joined directly, so nested calls build a
        // path: "must be a number" becomes "[0]: must be a number", then "[3][0]: must be a
        // number", then "points[3][0]: must be a number".
        Fail(field + (e.what()[0] == '[' ? "" : ": ") + e.what());
    }
}

void ExpectObject(const json& j) {
    if (!j.is_object()) Fail("must be an object");
}

// A misspelt key would otherwise leave its default in use without a word.
void RejectUnknown(const json& j, std::initializer_list<std::string_view> known) {
    // key() works only on an object's iterators, so callers run ExpectObject first.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Fail("\"" + it.key() + "\" is not a known field");
}

// The reference points into j, so j has to outlive its use.
const json& Required(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) Fail(std::string("needs \"") + key + "\"");
    return *it;
}

bool OptionalBool(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    // Only a missing key gives the fallback; an explicit null or 0 is refused below.
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

std::string RequiredString(const json& j, const char* key) {
    const json& v = Required(j, key);
    if (!v.is_string()) Fail(std::string("\"") + key + "\" must be a string");
    return v.get<std::string>();
}

std::string OptionalString(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

float FiniteFloat(const json& v) {
    if (!v.is_number()) Fail("must be a number");
    const double d = v.get<double>();
    // Checked while still a double: converting a value beyond float's range, such as 1e39, would
    // be undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail("is not a finite number");
    return static_cast<float>(d);
}

// Squared distances of larger coordinates overflow a float, and the scores would read inf or nan.
float Coordinate(const json& v) {
    const float c = FiniteFloat(v);
    // The limit itself passes. Opposite corners then differ by 2e6 on each axis, which makes a
    // squared distance of 8e12, far below a float's maximum of about 3.4e38.
    if (std::fabs(c) > kMaxGestureCoordinate) Fail("is outside -1000000..1000000");
    return c;
}

glm::vec2 ReadPoint(const json& j) {
    if (!j.is_array() || j.size() != 2) Fail("must be [x, y]");
    glm::vec2 p;
    Within("[0]", [&] { p.x = Coordinate(j[0]); });
    Within("[1]", [&] { p.y = Coordinate(j[1]); });
    return p;
}

std::vector<glm::vec2> ReadPoints(const json& j) {
    if (!j.is_array()) Fail("must be a list of [x, y] points");
    std::vector<glm::vec2> points;
    points.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
        Within("[" + std::to_string(i) + "]", [&] { points.push_back(ReadPoint(j[i])); });
    return points;
}

glm::vec4 ReadColor(const json& j, const char* key) {
    auto it = j.find(key);
    // No colour given means opaque white.
    if (it == j.end()) return glm::vec4(1.0f);
    if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a colour string like \"#FFC93C\"");
    auto color = ParseColor(it->get<std::string>());
    if (!color) Fail(std::string("\"") + key + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *color;
}

}  // namespace

// get<GestureLine>() finds this by argument-dependent lookup, so it has to stay in namespace ink
// with its type.
void from_json(const json& j, GestureLine& line) {
    ExpectObject(j);
    RejectUnknown(j, {"closed", "points"});
    line.closedLine = OptionalBool(j, "closed", false);
    Within("points", [&] { line.points = ReadPoints(Required(j, "points")); });
    if (line.points.empty()) Fail("has no points");
}

namespace {
// The "lines" of a drawing or a template.
void ReadLines(const json& j, GestureData& data) {
    const json& lines = Required(j, "lines");
    if (!lines.is_array()) Fail("\"lines\" must be a list");
    if (lines.empty()) Fail("has no lines");
    // A fault in a later entry leaves data holding the lines before it. ParseStroke and
    // ParseGesturePattern get their object by value from get<>, so a half-read one is dropped with
    // the exception.
    data.lines.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        Within("lines[" + std::to_string(i) + "]",
               [&] { data.lines.push_back(lines[i].get<GestureLine>()); });
}
}  // namespace

void from_json(const json& j, GestureData& data) {
    ExpectObject(j);
    // A template's own fields are let through, so that a template can be scored as a stroke.
    RejectUnknown(j, {"lines", "id", "useLinesOrder", "useLinesDirections", "points"});
    ReadLines(j, data);
}

void from_json(const json& j, GesturePattern& pattern) {
    ExpectObject(j);
    RejectUnknown(j, {"id", "useLinesOrder", "useLinesDirections", "points", "lines"});
    pattern.id = RequiredString(j, "id");
    if (pattern.id.empty()) Fail("\"id\" must not be empty");
    pattern.useLinesOrder = OptionalBool(j, "useLinesOrder", false);
    pattern.useLinesDirections = OptionalBool(j, "useLinesDirections", false);
    // The key is optional, so points from an earlier read must not survive when it is missing.
    pattern.points.clear();
    if (auto it = j.find("points"); it != j.end())
        Within("points", [&] { pattern.points = ReadPoints(*it); });
    ReadLines(j, pattern.gesture);
}

void from_json(const json& j, EvaluationAccuracyInfo& info) {
    ExpectObject(j);
    RejectUnknown(j, {"MaxAccuracy", "mainText", "accuracyText", "mainTextColor", "accuracyTextColor"});
    Within("MaxAccuracy", [&] { info.MaxAccuracy = FiniteFloat(Required(j, "MaxAccuracy")); });
    // An accuracy is in 0..1; the last band ends a little above 1 so that a perfect drawing falls in it.
    if (!(info.MaxAccuracy >= 0.0f && info.MaxAccuracy <= 2.0f)) Fail("MaxAccuracy: must be within 0..2");
    info.mainText = RequiredString(j, "mainText");
    info.accuracyText = RequiredString(j, "accuracyText");
    info.mainTextColor = ReadColor(j, "mainTextColor");
    info.accuracyTextColor = ReadColor(j, "accuracyTextColor");
}

void from_json(const json& j, EvaluationAccuracySettings& settings) {
    ExpectObject(j);
    RejectUnknown(j, {"accuracyInfos"});
    const json& bands = Required(j, "accuracyInfos");
    if (!bands.is_array()) Fail("\"accuracyInfos\" must be a list");
    if (bands.empty()) Fail("\"accuracyInfos\" must not be empty");
    // Collected apart, so that a bad band throws before settings has changed.
    std::vector<EvaluationAccuracyInfo> infos;
    for (std::size_t i = 0; i < bands.size(); ++i)
        Within("accuracyInfos[" + std::to_string(i) + "]",
               [&] { infos.push_back(bands[i].get<EvaluationAccuracyInfo>()); });
    settings.accuracyInfos = std::move(infos);
}

void from_json(const json& j, GestureInfo& info) {
    ExpectObject(j);
    RejectUnknown(j, {"gesturePattern", "weapon3DBestAccuracy", "weaponIcon"});
    info.gesturePatternPath = RequiredString(j, "gesturePattern");
    info.weapon3DBestAccuracy = OptionalString(j, "weapon3DBestAccuracy");
    info.weaponIcon = OptionalString(j, "weaponIcon");
    // A template held from before would not belong to the path just read.
    info.gesturePattern = nullptr;
}

std::optional<glm::vec4> ParseColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts opaque for the six-digit form. "#FFC93C" gives 255, 201, 60 and the default
    // 255, about (1, 0.79, 0.24, 1) after the division.
    unsigned channels[4] = {0, 0, 0, 255};
    // Pair c sits at text[1 + 2c] and text[2 + 2c]. A size of 7 stops after c = 2 and a size of 9
    // after c = 3, so channels is not overrun.
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        unsigned value = 0;
        for (std::size_t k = 1 + c * 2; k < 3 + c * 2; ++k) {
            const char ch = text[k];
            unsigned digit;
            if (ch >= '0' && ch <= '9')
                digit = static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                digit = static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                digit = static_cast<unsigned>(ch - 'A' + 10);
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        channels[c] = value;
    }
    return glm::vec4(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

std::optional<json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    return eng::ReadJsonDataFile(file, error);
}

std::optional<GesturePattern> ParseGesturePattern(const json& j, std::string& error) {
    // Covers the library's own exceptions as well as those from Fail; error is written only on
    // failure.
    try {
        return j.get<GesturePattern>();
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<GestureData> ParseStroke(const json& j, std::string& error) {
    try {
        return j.get<GestureData>();
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::shared_ptr<const GesturePattern> LoadGesturePattern(const std::filesystem::path& file) {
    std::string error;
    auto j = ReadJsonFile(file, error);
    std::optional<GesturePattern> pattern;
    // Skipped when the file could not be read, so error still holds the reader's message for the
    // one log line below.
    if (j) pattern = ParseGesturePattern(*j, error);
    if (!pattern) {
        eng::Log::Error("Gesture template {} is unusable: {}", file.string(), error);
        return nullptr;
    }
    return std::make_shared<const GesturePattern>(std::move(*pattern));
}

bool LoadEvaluationAccuracySettings(const std::filesystem::path& file, EvaluationAccuracySettings& settings) {
    std::string error;
    auto j = ReadJsonFile(file, error);
    if (!j) {
        eng::Log::Error("EvaluationAccuracySettings: {}; keeping the built-in bands", error);
        return false;
    }
    // Filled apart from settings, which only the final move touches; both failing returns leave
    // the caller's bands alone.
    EvaluationAccuracySettings loaded;
    try {
        loaded = j->get<EvaluationAccuracySettings>();
    } catch (const std::exception& e) {
        eng::Log::Error("EvaluationAccuracySettings {} is malformed: {}; keeping the built-in bands",
                        file.string(), e.what());
        return false;
    }
    const auto& bands = loaded.accuracyInfos;
    // An end that is equal or lower is only warned about, and the bands are still taken: ends 0.5,
    // 0.5, 0.9 report band 1.
    for (std::size_t i = 1; i < bands.size(); ++i)
        if (!(bands[i - 1].MaxAccuracy < bands[i].MaxAccuracy))
            eng::Log::Warning(
                "EvaluationAccuracySettings: band {} does not rise above band {}; it is never chosen", i,
                i - 1);
    // back() needs at least one band, which from_json guarantees by refusing an empty list. An end
    // of exactly 1 is warned about too.
    if (!(bands.back().MaxAccuracy > 1.0f))
        eng::Log::Warning(
            "EvaluationAccuracySettings: the last band ends at {}, so a perfect drawing shows the first band",
            bands.back().MaxAccuracy);
    // bands refers into loaded, so it must not be read after this move.
    settings = std::move(loaded);
    return true;
}

std::filesystem::path ContentFileFor(const std::filesystem::path& contentRoot,
                                     const std::string& resourcePath) {
    std::string rel = resourcePath;
    // Without a '/' this is npos and the loop lowers the whole name: "Gestures/Stick" becomes
    // "gestures/Stick", but "Stick" becomes "stick".
    const auto slash = rel.find('/');
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (std::size_t i = 0; i < rel.size() && i < slash; ++i)
        rel[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(rel[i])));
    // The extension is appended as text, so a dot within the name is kept.
    return contentRoot / (rel + ".json");
}

GesturePatternSource GesturePatternsFromContent(std::filesystem::path contentRoot) {
    // Copying a std::function copies its lambda; the shared pointer lets all copies use one cache.
    // The map has no lock, so calls to a source and its copies must not overlap.
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<const GesturePattern>>>();
    return [root = std::move(contentRoot), cache](const std::string& resourcePath) {
        auto it = cache->find(resourcePath);
        // A failed load is stored as null too, so a missing file is tried and logged once, and a
        // file added later needs a new source.
        if (it == cache->end())
            it = cache->emplace(resourcePath, LoadGesturePattern(ContentFileFor(root, resourcePath))).first;
        return it->second;
    };
}

std::vector<GestureInfo> LoadGestureInfos(const std::filesystem::path& file,
                                          const GesturePatternSource& source, int* faults) {
    std::vector<GestureInfo> infos;
    int count = 0;
    // Reports the count on whichever return is taken. It is declared after count, so its
    // destructor runs while count still exists.
    struct Tally {
        int* out;
        int& count;
        ~Tally() {
            if (out) *out = count;
        }
    } tally{faults, count};
    std::string error;
    auto j = ReadJsonFile(file, error);
    if (!j) {
        eng::Log::Error("Gesture list: {}", error);
        ++count;
        return infos;
    }
    // A root that is not an object yields end() as well, so one check covers that and a missing
    // key before list is dereferenced.
    const auto list = j->is_object() ? j->find("patternsPresets") : j->end();
    if (list == j->end() || !list->is_array()) {
        eng::Log::Error("Gesture list {} needs a \"patternsPresets\" list", file.string());
        ++count;
        return infos;
    }
    // Unlike RejectUnknown this does not throw: a stray field counts as a fault, but the entries
    // are still loaded.
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() == "patternsPresets") continue;
        eng::Log::Error("Gesture list {}: \"{}\" is not a known field", file.string(), it.key());
        ++count;
    }
    // Messages use the position in the file, which runs ahead of the position in infos once an
    // entry is left out.
    for (std::size_t i = 0; i < list->size(); ++i) {
        GestureInfo info;
        try {
            info = (*list)[i].get<GestureInfo>();
        } catch (const std::exception& e) {
            eng::Log::Error("Gesture list {}: patternsPresets[{}]: {}; left out", file.string(), i, e.what());
            ++count;
            continue;
        }
        // Calling an empty std::function would throw, so without a source each entry ends up as a
        // missing template.
        info.gesturePattern = source ? source(info.gesturePatternPath) : nullptr;
        if (!info.gesturePattern) {
            eng::Log::Error(
                "Gesture list {}: patternsPresets[{}].gesturePattern: template {} not found; left out",
                file.string(), i, info.gesturePatternPath);
            ++count;
            continue;
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

}  // namespace ink
