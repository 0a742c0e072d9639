/*
 * Builds a clip out of channels and maps playing time onto it. The helpers turn key lists into
 * linear curves and pass them to Add, directly or through Property, so each channel is checked for
 * keys and can extend the length. The building calls return the clip itself and can be chained.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace eng {

AnimationClip& AnimationClip::Add(AnimationChannel channel) {
    if (!channel.curve.hasKeys()) {
        Log::Error("animation clip '{}': a channel on '{}' has no keys and is dropped", name, channel.path);
        return *this;
    }
    // Read before the move below, which may leave the channel's curve empty.
    length_ = std::max(length_, channel.length());
    channels_.push_back(std::move(channel));
    return *this;
}

AnimationClip& AnimationClip::Property(AnimatedProperty property, const Keys& keys, std::string path) {
    AnimationChannel c;
    c.path = std::move(path);
    c.property = property;
    c.curve = Curve::Linear(keys);
    return Add(std::move(c));
}

AnimationClip& AnimationClip::Scale(const Keys& keys, std::string path) {
    // The path is copied twice and moved only in the last call; moving it sooner could leave the
    // later axes with an empty path, which means the animator's own object.
    Property(AnimatedProperty::ScaleX, keys, path);
    Property(AnimatedProperty::ScaleY, keys, path);
    return Property(AnimatedProperty::ScaleZ, keys, std::move(path));
}

AnimationClip& AnimationClip::Position(const std::vector<std::pair<float, glm::vec3>>& keys,
                                       std::string path) {
    const AnimatedProperty axes[] = {AnimatedProperty::PositionX, AnimatedProperty::PositionY,
                                     AnimatedProperty::PositionZ};
    for (int axis = 0; axis < 3; ++axis) {
        Keys k;
        for (const auto& [time, v] : keys) k.emplace_back(time, v[axis]);
        Property(axes[axis], k, path);
    }
    return *this;
}

AnimationClip& AnimationClip::Named(std::string propertyName, const Keys& keys, std::string path) {
    AnimationChannel c;
    c.path = std::move(path);
    c.property = AnimatedProperty::Named;
    c.propertyName = std::move(propertyName);
    c.curve = Curve::Linear(keys);
    return Add(std::move(c));
}

AnimationClip& AnimationClip::Active(const std::vector<std::pair<float, bool>>& keys, std::string path) {
    Keys k;
    for (const auto& [time, on] : keys) k.emplace_back(time, on ? 1.0f : 0.0f);
    return Property(AnimatedProperty::Active, k, std::move(path));
}

AnimationClip& AnimationClip::Custom(AnimationChannel::Setter setter, const Keys& keys, std::string path) {
    AnimationChannel c;
    c.path = std::move(path);
    c.setter = std::move(setter);
    c.curve = Curve::Linear(keys);
    return Add(std::move(c));
}

float AnimationClip::ClipTime(float t) const {
    if (length_ <= 0.0f || t <= 0.0f) return 0.0f;
    // With a length of 2, 5 seconds played give 1 when looping and 2 when not. Exactly 2 seconds
    // wrap to 0, so a loop shows its first key there, not its last.
    if (loop) return std::fmod(t, length_);
    return std::min(t, length_);
}

}  // namespace eng
