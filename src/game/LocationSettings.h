#pragma once
// The locations in two runs: tutorial locations, played once in order, then normal locations that
// repeat for ever. A global location index i is tutorial location i while i < tutorial count, then
// normal location |i - tutorial count| modulo the normal count.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "src/game/LocationInfo.h"

namespace ink {

class LocationSettings {
public:
    static constexpr const char* kAssetPath = "Data/LocationSettings";

    std::vector<LocationInfo> _tutorialLocationInfos;
    std::vector<LocationInfo> _locationInfos;  // at least one (checked on load)

    bool IsTutorialIndex(int index) const { return index < static_cast<int>(_tutorialLocationInfos.size()); }
    const LocationInfo& LocationByIndex(int index) const;
    // A level of the given location, its index wrapped by remainder.
    static const LevelInfo& LevelByIndex(const LocationInfo& location, int index);

    // The same for the player's place (the location and level counters of the statistics).
    const LocationInfo& CurrentLocation() const;
    const LocationInfo& NextLocation() const;
    bool IsTutorialSequence() const;
    const LevelInfo& LevelByIndex(int index) const { return LevelByIndex(CurrentLocation(), index); }
    const LevelInfo& CurrentLevelInfo() const;

    // Level templates are registered in code, after the asset is read: this names, in one error line
    // each, every LevelTemplate with no registered template. True when all are there.
    bool CheckLevelTemplates() const;
};

// Both lists are read; _locationInfos needs at least one location and every location at least one
// level, so no index can fall into an empty list.
void from_json(const nlohmann::json& j, LocationSettings& settings);

}  // namespace ink
