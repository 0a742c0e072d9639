#pragma once
// AnimationClip: channels of keyframed values played by an animator state. Clips are authored in
// code and shared (std::shared_ptr<const AnimationClip>) by every state and animator that plays them.
//
//   auto show = std::make_shared<eng::AnimationClip>("Show");
//   show->Scale({{0.0f, 0.8f}, {0.2f, 1.0f}})            // uniform scale of the animator's object
//       .Alpha({{0.0f, 0.0f}, {0.15f, 1.0f}}, "Panel")   // a registered property on child "Panel"
//       .Active({{0.0f, true}}, "Panel/Shine");
//
// Key times are clip seconds; the clip lasts until its latest key. Helpers join keys with straight
// lines; Add takes any Curve. A looping clip starts again after its length.
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationChannel.h"

namespace eng {

class AnimationClip {
public:
    using Keys = std::vector<Curve::Point>;  // (seconds, value)

    AnimationClip() = default;
    explicit AnimationClip(std::string name, bool loop = false) : name(std::move(name)), loop(loop) {}

    std::string name;
    bool loop = false;

    // A channel without keys is logged and dropped.
    AnimationClip& Add(AnimationChannel channel);
    AnimationClip& Property(AnimatedProperty property, const Keys& keys, std::string path = {});
    // The same keys on x, y and z of the local scale.
    AnimationClip& Scale(const Keys& keys, std::string path = {});
    AnimationClip& Position(const std::vector<std::pair<float, glm::vec3>>& keys, std::string path = {});
    // A property registered in AnimatedProperties; Alpha is Named("alpha", ...).
    AnimationClip& Named(std::string propertyName, const Keys& keys, std::string path = {});
    AnimationClip& Alpha(const Keys& keys, std::string path = {}) {
        return Named("alpha", keys, std::move(path));
    }
    AnimationClip& Active(const std::vector<std::pair<float, bool>>& keys, std::string path = {});
    // Writes through a callback of the target object; such a channel is never blended.
    AnimationClip& Custom(AnimationChannel::Setter setter, const Keys& keys, std::string path = {});

    const std::vector<AnimationChannel>& channels() const { return channels_; }
    float length() const { return length_; }
    // Clip time for a state that has played t seconds: wrapped when looping, else held at the end.
    float ClipTime(float t) const;

private:
    std::vector<AnimationChannel> channels_;
    float length_ = 0.0f;
};

}  // namespace eng
