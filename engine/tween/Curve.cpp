/*
 * Evaluates a curve through timed keys with cubic Hermite segments, or an easing function when
 * there are no keys. The constructor does the preparation: it drops non-finite keys, sorts by time
 * and fills in missing slopes, and Evaluate depends on that order for its binary search. from_json
 * reads an ease name or a key list and passes the keys to the same constructor.
 */
#include "engine/tween/Curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace eng {

namespace {

float Slope(const Curve::Key& a, const Curve::Key& b) {
    const float dt = b.time - a.time;
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

std::vector<Curve::Key> Curve::ToKeys(const std::vector<Point>& points) {
    std::vector<Key> keys;
    keys.reserve(points.size());
    for (auto [t, v] : points) keys.push_back({t, v});
    return keys;
}

Curve::Curve(std::vector<Key> keys, Join join) {
    const std::size_t before = keys.size();
    std::erase_if(keys, [](const Key& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
    if (keys.size() != before)
        Log::Warning("Curve: dropped {} key(s) with a non-finite time or value", before - keys.size());
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        Log::Warning("Curve: keys were not in time order; sorted them");
        // Stable, because the order of keys at one time decides which value a jump starts from and
        // ends at.
        std::stable_sort(keys.begin(), keys.end(), byTime);
    }
    const std::size_t n = keys.size();
    std::vector<Key> shaped = keys;
    for (std::size_t i = 0; i < n; ++i) {
        const float before = i > 0 ? Slope(keys[i - 1], keys[i]) : 0.0f;
        const float after = i + 1 < n ? Slope(keys[i], keys[i + 1]) : 0.0f;
        float in = before;
        float out = after;
        // Smooth gives a key one slope through both neighbours; otherwise each side keeps its own.
        // For (0, 0), (0.5, 1), (1, 0) the middle key gets 0 on both sides when smooth, 2 and -2
        // when linear.
        if (join == Join::Smooth) {
            if (i == 0)
                in = out = after;
            else if (i + 1 == n)
                in = out = before;
            else
                in = out = Slope(keys[i - 1], keys[i + 1]);
        }
        // Finite slopes given by the caller stay; each side is filled on its own.
        if (!std::isfinite(shaped[i].inSlope)) shaped[i].inSlope = in;
        if (!std::isfinite(shaped[i].outSlope)) shaped[i].outSlope = out;
    }
    keys_ = std::move(shaped);
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return EaseValue(ease_, t);
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    const Key& first = keys_.front();
    const Key& last = keys_.back();
    // t is a fraction of the key range: for keys from 2 to 4, t = 0.25 gives x = 2.5.
    const float x = first.time + t * (last.time - first.time);
    // These two returns leave x strictly inside the range, so the search below finds a key that
    // has one before it. A single key ends here.
    if (x <= first.time) return first.value;
    if (x >= last.time) return last.value;
    // The segment that ends beyond x; keys at one time make a jump to the later one.
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), x, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (x - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights; the two slope terms are multiplied by dt because slopes are per unit of
    // time while s runs from 0 to 1.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outSlope + h01 * b.value + h11 * dt * b.inSlope;
}

void from_json(const nlohmann::json& j, Curve& curve) {
    // Reset first, so the early returns below leave the default curve rather than the old one.
    curve = Curve();
    if (j.is_string()) {
        Ease e = Ease::Linear;
        from_json(j, e);
        curve = Curve(e);
        return;
    }
    const nlohmann::json* list = &j;
    bool linear = false;
    if (j.is_object() && j.contains("keys")) {
        list = &j["keys"];
        const auto& flag = j.value("linear", nlohmann::json(false));
        linear = flag.is_boolean() && flag.get<bool>();
    }
    if (!list->is_array() || list->empty()) {
        Log::Warning("Curve: expected an ease name or a list of keys, got {}; using Linear", j.dump());
        return;
    }
    std::vector<Curve::Key> keys;
    for (const auto& k : *list) {
        const bool numbers =
            k.is_array() && std::all_of(k.begin(), k.end(), [](const auto& v) { return v.is_number(); });
        // An empty array passes the number test, since all_of is true for it, and is caught by its
        // size.
        if (!numbers || (k.size() != 2 && k.size() != 4)) {
            Log::Warning("Curve: skipped key {}; a key is [time, value] or [time, value, inSlope, outSlope]",
                         k.dump());
            continue;
        }
        Curve::Key key{k[0].get<float>(), k[1].get<float>()};
        if (k.size() == 4) {
            key.inSlope = k[2].get<float>();
            key.outSlope = k[3].get<float>();
        }
        keys.push_back(key);
    }
    if (keys.empty()) {
        Log::Warning("Curve: no usable key in {}; using Linear", j.dump());
        return;
    }
    curve = Curve(std::move(keys), linear ? Curve::Join::Linear : Curve::Join::Smooth);
}

}  // namespace eng
