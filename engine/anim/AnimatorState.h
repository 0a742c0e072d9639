#pragma once
// A state of an animator controller: the clip it plays, its speed, and behaviour prototypes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateBehaviour.h"

namespace eng {

class AnimatorState {
public:
    AnimatorState() = default;
    AnimatorState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : name(std::move(name)), clip(std::move(clip)) {}

    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: the state poses nothing and lasts no time
    float speed = 1.0f;

    // Adds a behaviour prototype and returns it for setting its fields.
    template <typename T, typename... Args>
    T& AddBehaviour(Args&&... args) {
        auto b = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *b;
        behaviours_.push_back(std::move(b));
        return ref;
    }
    AnimatorState& Speed(float s) {
        speed = s;
        return *this;
    }
    const std::vector<std::shared_ptr<AnimatorStateBehaviour>>& behaviours() const { return behaviours_; }
    float length() const { return clip ? clip->length() : 0.0f; }

private:
    std::vector<std::shared_ptr<AnimatorStateBehaviour>> behaviours_;
};

}  // namespace eng
