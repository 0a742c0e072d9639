#include "engine/anim/AnimatedProperties.h"

#include <map>

namespace eng {

namespace {
// std::map keeps its nodes in place, so Find's pointers survive later registrations.
std::map<std::string, AnimatedProperties::Setter, std::less<>>& Registry() {
    static std::map<std::string, AnimatedProperties::Setter, std::less<>> registry;
    return registry;
}
}  // namespace

void AnimatedProperties::Register(const std::string& name, Setter setter) {
    Registry()[name] = std::move(setter);
}

const AnimatedProperties::Setter* AnimatedProperties::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() || !it->second ? nullptr : &it->second;
}

}  // namespace eng
