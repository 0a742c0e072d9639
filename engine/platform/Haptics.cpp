#include "engine/platform/Haptics.h"

#include "engine/app/EngineState.h"

namespace eng {
namespace {

struct State {
    bool enabled = true;
    int vibrations = 0;
    std::array<int, 3> impacts{};
};

// A new run starts with a fresh plugin, as a new process would.
State& Get() {
    return EngineState<State>::Get();
}

int Index(HapticImpact strength) {
    const int i = static_cast<int>(strength);
    return i < 0 || i > 2 ? 1 : i;  // an unknown strength buzzes as a medium one
}

}  // namespace

bool Haptics::enabled() {
    return Get().enabled;
}

void Haptics::SetEnabled(bool enabled) {
    Get().enabled = enabled;
}

void Haptics::Vibrate() {
    State& s = Get();
    if (s.enabled) ++s.vibrations;
}

void Haptics::Impact(HapticImpact strength) {
    State& s = Get();
    if (s.enabled) ++s.impacts[static_cast<std::size_t>(Index(strength))];
}

int Haptics::vibrationCount() {
    return Get().vibrations;
}

int Haptics::impactCount(HapticImpact strength) {
    return Get().impacts[static_cast<std::size_t>(Index(strength))];
}

int Haptics::impactCount() {
    const State& s = Get();
    return s.impacts[0] + s.impacts[1] + s.impacts[2];
}

void Haptics::Reset() {
    State& s = Get();
    s.enabled = true;
    s.vibrations = 0;
    s.impacts = {};
}

}  // namespace eng
