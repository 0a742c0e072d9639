#pragma once
// Curve: an authored ease, either a named Ease or keyframes (time, value, in and out slopes) joined by
// cubic Hermite segments. The keys' own time span is stretched over the tween, so a tween at
// normalised time t reads the curve at first.time + t * (last.time - first.time). Values are free:
// a curve that ends at 0 brings a tween back to where it started.
//
// JSON: a string names an ease ("OutBack"); an array lists keys, each [time, value] (slopes chosen
// automatically) or [time, value, inSlope, outSlope]; {"keys": [...], "linear": true} chooses the
// automatic slopes for straight lines instead of a smooth path.
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "engine/tween/Ease.h"

namespace eng {

class Curve {
public:
    static constexpr float kAuto = std::numeric_limits<float>::quiet_NaN();
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inSlope = kAuto;   // value per unit of key time arriving at the key; kAuto: chosen
        float outSlope = kAuto;  // leaving the key
    };
    // How automatic slopes are chosen: Smooth follows the neighbours (the end keys their segment),
    // Linear makes every segment without explicit slopes a straight line.
    enum class Join { Smooth, Linear };
    using Point = std::pair<float, float>;  // (time, value)

    Curve() = default;  // Linear
    Curve(Ease ease) : ease_(ease) {}
    // Keys out of time order are sorted; keys with a non-finite time or value are dropped; both logged.
    explicit Curve(std::vector<Key> keys, Join join = Join::Smooth);

    static Curve Linear(const std::vector<Point>& points) { return Curve(ToKeys(points), Join::Linear); }
    static Curve Smooth(const std::vector<Point>& points) { return Curve(ToKeys(points), Join::Smooth); }

    // t in [0, 1] of the tween (clamped).
    float Evaluate(float t) const;

    bool hasKeys() const { return !keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }  // slopes all chosen
    Ease ease() const { return ease_; }

private:
    static std::vector<Key> ToKeys(const std::vector<Point>& points);

    Ease ease_ = Ease::Linear;
    std::vector<Key> keys_;
};

void from_json(const nlohmann::json& j, Curve& curve);

}  // namespace eng
