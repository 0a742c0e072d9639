#pragma once
// One animated value of a clip: which object (a path of child names from the animator's object),
// which property, and keyframes in clip seconds.
#include <functional>
#include <string>

#include "engine/tween/Curve.h"

namespace eng {

class GameObject;

enum class AnimatedProperty {
    PositionX,  // local position
    PositionY,
    PositionZ,
    ScaleX,  // local scale
    ScaleY,
    ScaleZ,
    Active,  // the object's active flag: on while the value is 0.5 or more; always stepped
    Named,   // a property registered in AnimatedProperties under propertyName ("alpha")
};

struct AnimationChannel {
    using Setter = std::function<void(GameObject& target, float value)>;

    std::string path;  // "" is the animator's own object; "Panel/Icon" is child Icon of child Panel
    AnimatedProperty property = AnimatedProperty::ScaleX;
    std::string propertyName;  // for Named
    Setter setter;             // when set, this writes the value instead of property/propertyName
    Curve curve;               // keys in clip seconds (Curve::Linear / Curve::Smooth)
    bool stepped = false;      // hold each key's value until the next key

    // The value at clip time t: the first key's value before it, the last key's after it.
    float Sample(float t) const;
    float length() const { return curve.hasKeys() ? curve.keys().back().time : 0.0f; }
    bool discrete() const { return stepped || property == AnimatedProperty::Active; }
    // Both channels write the same thing (a transition blends such pairs). Setter channels never match.
    bool SameTarget(const AnimationChannel& other) const;
};

}  // namespace eng
