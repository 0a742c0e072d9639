/*
 * Evaluates a colour ramp from keys that the constructor puts in time order. Evaluate relies on
 * that order to find the two keys around t.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace eng {

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, which allows a hard step: the
    // earlier one colours t at that time, the later one starts the next span.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color(1.0f);
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].time) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
            const float f = span > 1e-9f ? (t - a.time) / span : 1.0f;
            return a.color + (b.color - a.color) * f;
        }
    }
    return keys_.back().color;
}

}  // namespace eng
