#pragma once
// Reading templates, strokes and the gesture data assets from JSON.
//
// A line is {"closed": bool, "points": [[x, y], ...]}; a drawing (a stroke file) is
// {"lines": [line, ...]}; a template adds "id", "useLinesOrder" and "useLinesDirections" to a
// drawing. Coordinates must lie within +-kMaxGestureCoordinate; every line needs a point. The from_json
// overloads throw std::runtime_error naming the bad field, so eng::Resources can load these
// types directly; the Load functions log and keep going.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/drawing/gesture/EvaluationAccuracySettings.h"
#include "src/drawing/gesture/GestureData.h"
#include "src/drawing/gesture/GestureInfo.h"
#include "src/drawing/gesture/GesturePattern.h"

namespace ink {

// Far beyond any screen or template, and small enough that no distance between points overflows.
inline constexpr float kMaxGestureCoordinate = 1.0e6f;

void from_json(const nlohmann::json& j, GestureLine& line);
void from_json(const nlohmann::json& j, GestureData& data);
void from_json(const nlohmann::json& j, GesturePattern& pattern);
void from_json(const nlohmann::json& j, EvaluationAccuracyInfo& info);
void from_json(const nlohmann::json& j, EvaluationAccuracySettings& settings);
// Reads the paths of an entry; gesturePattern is resolved by LoadGestureInfos.
void from_json(const nlohmann::json& j, GestureInfo& info);

// "#RRGGBB" or "#RRGGBBAA".
std::optional<glm::vec4> ParseColor(const std::string& text);

// The file parsed, or nullopt with a message in `error`.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);
std::optional<GesturePattern> ParseGesturePattern(const nlohmann::json& j, std::string& error);
std::optional<GestureData> ParseStroke(const nlohmann::json& j, std::string& error);

// Null, with the reason logged, when the file is missing or malformed.
std::shared_ptr<const GesturePattern> LoadGesturePattern(const std::filesystem::path& file);

// Replaces settings with the file's bands; on any fault logs it and leaves settings as they were.
// Bands out of order, or a last band that a perfect drawing does not fall into, are warned about.
bool LoadEvaluationAccuracySettings(const std::filesystem::path& file, EvaluationAccuracySettings& settings);

// Finds a template by its resource path ("Gestures/Stick").
using GesturePatternSource =
    std::function<std::shared_ptr<const GesturePattern>(const std::string& resourcePath)>;

// Templates read from the content folder: "Gestures/Stick" -> <root>/gestures/Stick.json. Each
// file is read once per source.
GesturePatternSource GesturePatternsFromContent(std::filesystem::path contentRoot);

// The file for a resource path under the content folder; the first folder is lower case on disk.
std::filesystem::path ContentFileFor(const std::filesystem::path& contentRoot,
                                     const std::string& resourcePath);

// The weapon list ({"patternsPresets": [{"gesturePattern", "weapon3DBestAccuracy", "weaponIcon"}]}).
// An entry whose template cannot be found is logged and left out; faults, when given, receives the
// number of faults logged (the start-up check refuses any).
std::vector<GestureInfo> LoadGestureInfos(const std::filesystem::path& file,
                                          const GesturePatternSource& source, int* faults = nullptr);

}  // namespace ink
