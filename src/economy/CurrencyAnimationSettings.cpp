#include "src/economy/CurrencyAnimationSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {

float NonNegative(JsonReader& r, std::string_view key) {
    const float v = r.Required<float>(key);
    if (v < 0.0f) throw DataError(std::string(key), "must not be negative");
    return v;
}

glm::vec3 Vector(JsonReader& r, std::string_view key) {
    const auto v = r.RequiredList<float>(key);
    if (v.size() != 3) throw DataError(std::string(key), "expected [x, y, z]");
    return {v[0], v[1], v[2]};
}

eng::Curve ReadCurve(JsonReader& r, std::string_view key) {
    return r.Required<eng::Curve>(key);
}

}  // namespace

std::string CurrencyAnimationSettings::AssetPathFor(CurrencyType type) {
    return std::string("Data/CurrencyAnimation") + ToString(type);
}

std::shared_ptr<const CurrencyAnimationSettings> CurrencyAnimationSettings::Load(CurrencyType type) {
    return DataAssets::LoadRequired<CurrencyAnimationSettings>(AssetPathFor(type));
}

void from_json(const nlohmann::json& j, CurrencyAnimationSettings& s) {
    JsonReader r(j);
    s.CurrencyTemplate = r.Required<std::string>("CurrencyTemplate");
    if (s.CurrencyTemplate.empty()) throw DataError("CurrencyTemplate", "must name an icon template");
    s.DelayBetweenPushObjects = NonNegative(r, "DelayBetweenPushObjects");
    // Each one is an object on screen.
    s.CurrencyObjectsCount = r.Required<int>("CurrencyObjectsCount", Bounds::Within(0, 1000));
    if (s.CurrencyObjectsCount < 0) throw DataError("CurrencyObjectsCount", "must not be negative");
    s.StartScale = Vector(r, "StartScale");
    s.SpreadOutRotation = r.Required<float>("SpreadOutRotation");
    s.SpreadOutRadius = NonNegative(r, "SpreadOutRadius");
    s.SpreadOutDuration = NonNegative(r, "SpreadOutDuration");
    s.SpreadOutCurve = ReadCurve(r, "SpreadOutCurve");
    s.DelayBeforePush = NonNegative(r, "DelayBeforePush");
    s.PushDuration = NonNegative(r, "PushDuration");
    s.PushObjectRotation = r.Required<float>("PushObjectRotation");
    s.XTransformCurve = ReadCurve(r, "XTransformCurve");
    s.YTransformCurve = ReadCurve(r, "YTransformCurve");
    s.ScaleCurve = ReadCurve(r, "ScaleCurve");
    s.TargetInteractScale = r.Required<float>("TargetInteractScale");
    s.TargetInteractDuration = NonNegative(r, "TargetInteractDuration");
    s.TargetInteractCurve = ReadCurve(r, "TargetInteractCurve");
    r.RejectUnknownFields();
}

}  // namespace ink
