#pragma once
// Named float properties that clips can animate beyond the Transform and the active flag. A module
// that owns a property registers how to write it onto a target object, for example the UI:
//
//   eng::AnimatedProperties::Register("alpha", [](eng::GameObject& o, float a) {
//       if (auto* g = o.GetComponent<CanvasGroup>()) g->SetAlpha(a);
//   });
//
// Setters take the target object, not a captured pointer, so one clip serves every clone.
// Registrations live for the program (they are code, not scene state). Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;

class AnimatedProperties {
public:
    using Setter = std::function<void(GameObject& target, float value)>;

    // Replaces an earlier setter of the same name.
    static void Register(const std::string& name, Setter setter);
    // Null when nothing is registered under name. The pointer stays valid for the program.
    static const Setter* Find(std::string_view name);
};

}  // namespace eng
