/*
 * Keeps the layer names in EngineState, where a name's position is its draw order, together with
 * the unknown names already warned about.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
struct State {
    std::vector<std::string> names{"Default"};
    std::set<std::string> reported;
};
std::vector<std::string>& Names() {
    return EngineState<State>::Get().names;
}
std::set<std::string>& Reported() {
    return EngineState<State>::Get().reported;
}
}  // namespace

void SortingLayers::Define(const std::vector<std::string>& names) {
    auto& list = Names();
    // Default goes in first, so the search below drops a repeat of it: {"A", "Default", "A"} gives
    // Default, A.
    list.assign(1, "Default");
    for (const auto& n : names)
        if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& list = Names();
    if (name.empty()) return 0;
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    // second is true just when the name was not in the set, so repeated lookups stay quiet until
    // Reset.
    if (Reported().insert(name).second) Log::Warning("Unknown sorting layer '{}', drawn as Default", name);
    return 0;
}

const std::vector<std::string>& SortingLayers::names() {
    return Names();
}

void SortingLayers::Reset() {
    Names().assign(1, "Default");
    Reported().clear();
}

}  // namespace eng
