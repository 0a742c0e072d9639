/*
 * Finds, loads and checks the animation settings of one currency. Load turns the currency's name
 * into an asset path and asks DataAssets for it, and from_json fills the object field by field,
 * holding most numbers to a range so that bad data is refused at loading and not met in
 * mid-animation.
 */
#include "src/economy/CurrencyAnimationSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "src/game/DataAssets.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {

// The reward flow waits for the animation, so a duration past a minute would look like a hang.
float Seconds(JsonReader& r, std::string_view key) {
    return r.Required<float>(key, Bounds::Within(0, 60));
}

eng::Curve ReadCurve(JsonReader& r, std::string_view key) {
    return r.Required<eng::Curve>(key);
}

}  // namespace

std::string CurrencyAnimationSettings::AssetPathFor(CurrencyType type) {
    return std::string("Data/CurrencyAnimation") + ToString(type);
}

// A null result can be passed straight to CurrencyAnimationController::Play, which then runs its
// callbacks at once.
std::shared_ptr<const CurrencyAnimationSettings> CurrencyAnimationSettings::Load(CurrencyType type) {
    return DataAssets::LoadRequired<CurrencyAnimationSettings>(AssetPathFor(type));
}

void from_json(const nlohmann::json& j, CurrencyAnimationSettings& s) {
    JsonReader r(j);
    s.CurrencyTemplate = r.Required<std::string>("CurrencyTemplate");
    // An empty string satisfies Required, so it needs a check of its own.
    if (s.CurrencyTemplate.empty()) throw DataError("CurrencyTemplate", "must name an icon template");
    s.DelayBetweenPushObjects = Seconds(r, "DelayBetweenPushObjects");
    // Each one is an object on screen.
    s.CurrencyObjectsCount = r.Required<int>("CurrencyObjectsCount", Bounds::Within(0, 1000));
    s.StartScale = r.Required<glm::vec3>("StartScale", Bounds::Within(0, 100));
    s.SpreadOutRotation = r.Required<float>("SpreadOutRotation");
    s.SpreadOutRadius = r.Required<float>("SpreadOutRadius", Bounds::Within(0, 10000));  // points
    s.SpreadOutDuration = Seconds(r, "SpreadOutDuration");
    s.SpreadOutCurve = ReadCurve(r, "SpreadOutCurve");
    s.DelayBeforePush = Seconds(r, "DelayBeforePush");
    s.PushDuration = Seconds(r, "PushDuration");
    // No bounds, as the sign matters: it is added to the icon's z angle, so a negative value turns
    // the other way.
    s.PushObjectRotation = r.Required<float>("PushObjectRotation");
    s.XTransformCurve = ReadCurve(r, "XTransformCurve");
    s.YTransformCurve = ReadCurve(r, "YTransformCurve");
    s.ScaleCurve = ReadCurve(r, "ScaleCurve");
    s.TargetInteractScale = r.Required<float>("TargetInteractScale", Bounds::Within(0, 100));
    s.TargetInteractDuration = Seconds(r, "TargetInteractDuration");
    s.TargetInteractCurve = ReadCurve(r, "TargetInteractCurve");
    // Comes last, when r has been asked for every field the settings have.
    r.RejectUnknownFields();
}

}  // namespace ink
