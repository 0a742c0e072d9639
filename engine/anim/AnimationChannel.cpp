/*
 * Samples one keyed value at a clip time and tells whether two channels drive the same target.
 */
#include "engine/anim/AnimationChannel.h"

namespace eng {

float AnimationChannel::Sample(float t) const {
    if (!curve.hasKeys()) return 0.0f;
    const auto& keys = curve.keys();
    const float first = keys.front().time;
    const float last = keys.back().time;
    // A single key is answered here too, so the span divided by below is not zero.
    if (t <= first) return keys.front().value;
    if (t >= last) return keys.back().value;
    if (discrete()) {
        float value = keys.front().value;
        for (const auto& k : keys) {
            if (k.time > t) break;
            value = k.value;
        }
        return value;
    }
    // The curve stretches its own key span over [0, 1].
    return curve.Evaluate((t - first) / (last - first));
}

bool AnimationChannel::SameTarget(const AnimationChannel& other) const {
    if (setter || other.setter) return false;
    if (path != other.path || property != other.property) return false;
    // The name counts only for Named; other properties ignore it when written.
    return property != AnimatedProperty::Named || propertyName == other.propertyName;
}

}  // namespace eng
