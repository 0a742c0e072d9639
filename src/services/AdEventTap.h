#pragma once
// The ad network's events are input from outside the game: when each reaches the main thread depends
// on the SDK's thread. A recording notes the frame each one is handled on; a replay drops the live ones
// and hands in the recorded ones on their frames.
#include <functional>
#include <string>

#include "engine/platform/MediationSdk.h"

namespace ink {

class AdEventTap {
public:
    using Handler = std::function<void(eng::MediationEvent event, const std::string& adUnitId)>;
    // Sees each live event before the adapter; returning false drops it.
    using Filter = std::function<bool(eng::MediationEvent event, const std::string& adUnitId)>;

    static void SetFilter(Filter filter) { State().filter = std::move(filter); }
    static bool Pass(eng::MediationEvent event, const std::string& adUnitId) {
        return !State().filter || State().filter(event, adUnitId);
    }
    // The adapter that handles events (set when it starts).
    static void SetTarget(Handler target) { State().target = std::move(target); }
    // An event as if the SDK had just delivered it, past the filter.
    static void Inject(eng::MediationEvent event, const std::string& adUnitId) {
        if (State().target) State().target(event, adUnitId);
    }

private:
    struct Hooks {
        Filter filter;
        Handler target;
    };
    static Hooks& State() {
        static Hooks hooks;
        return hooks;
    }
};

}  // namespace ink
