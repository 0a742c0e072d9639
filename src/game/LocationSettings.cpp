/*
 * Turns the player's location and level counters into entries of the two location lists.
 * LocationByIndex picks the list and the entry, and the current and next lookups pass it the
 * counter from StatisticsManager. The lookups only read the counters; moving the player on is left
 * to LevelManager. They return references into the lists, so replacing a list invalidates them.
 */
#include "src/game/LocationSettings.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "src/core/IntMath.h"
#include "src/core/ListUtills.h"
#include "src/game/JsonReader.h"
#include "src/game/StatisticsManager.h"

namespace ink {
namespace {

// What an unchecked, empty asset answers instead of reading past the end.
const LocationInfo& EmptyLocation() {
    // Holds one default level so that LevelByIndex can call front() on it; being static, it
    // outlives the references handed out.
    static const LocationInfo empty{"", "", {LevelInfo{}}};
    return empty;
}

}  // namespace

const LocationInfo& LocationSettings::LocationByIndex(int index) const {
    if (IsTutorialIndex(index)) {
        // A negative index also counts as a tutorial index, so this test keeps it from reading
        // before the list; it goes on to the normal locations.
        if (index >= 0) return _tutorialLocationInfos[static_cast<std::size_t>(index)];
    }
    if (_locationInfos.empty()) {
        eng::Log::Error("LocationSettings has no normal locations");
        return EmptyLocation();
    }
    const int tutorials = static_cast<int>(_tutorialLocationInfos.size());
    // With 2 tutorial and 3 normal locations, index 6 gives 6 - 2 = 4, and 4 modulo 3 picks normal
    // location 1.
    return _locationInfos[static_cast<std::size_t>(
        ListUtills::ClampIndexByRemainder(_locationInfos, index - tutorials))];
}

const LevelInfo& LocationSettings::LevelByIndex(const LocationInfo& location, int index) {
    if (location.LocationLevels.empty()) {
        eng::Log::Error("location {} has no levels", location.LocationName);
        return EmptyLocation().LocationLevels.front();
    }
    return location.LocationLevels[static_cast<std::size_t>(
        ListUtills::ClampIndexByRemainder(location.LocationLevels, index))];
}

const LocationInfo& LocationSettings::CurrentLocation() const {
    return LocationByIndex(StatisticsManager::Instance().CurrentLocationIndex());
}

const LocationInfo& LocationSettings::NextLocation() const {
    return LocationByIndex(AddClamped(StatisticsManager::Instance().CurrentLocationIndex(), 1));
}

bool LocationSettings::IsTutorialSequence() const {
    return IsTutorialIndex(StatisticsManager::Instance().CurrentLocationIndex());
}

const LevelInfo& LocationSettings::CurrentLevelInfo() const {
    // The level counter wraps within the current location here: a counter of 3 in a location of 3
    // levels gives level 0, whereas CreateLevel would move on to the next location.
    return LevelByIndex(StatisticsManager::Instance().CurrentLocationLevelIndex());
}

bool LocationSettings::CheckLevelTemplates() const {
    bool ok = true;
    auto check = [&](const std::vector<LocationInfo>& list, const char* listName) {
        for (std::size_t l = 0; l < list.size(); ++l)
            for (std::size_t i = 0; i < list[l].LocationLevels.size(); ++i) {
                const std::string& path = list[l].LocationLevels[i].LevelTemplate;
                if (eng::Resources::HasTemplate(path)) continue;
                eng::Log::Error(
                    "{} ({}): {}[{}].LocationLevels[{}].LevelTemplate: no template \"{}\" is registered",
                    kAssetPath, eng::Resources::FileFor(kAssetPath).string(), listName, l, i, path);
                // The loop goes on after a miss, so one call reports every missing template.
                ok = false;
            }
    };
    check(_tutorialLocationInfos, "_tutorialLocationInfos");
    check(_locationInfos, "_locationInfos");
    return ok;
}

void from_json(const nlohmann::json& j, LocationSettings& s) {
    JsonReader r(j);
    // The tutorial list may be left out; the first normal location is then at index 0.
    r.OptionalList("_tutorialLocationInfos", s._tutorialLocationInfos);
    s._locationInfos = r.RequiredList<LocationInfo>("_locationInfos", 1);
    r.RejectUnknownFields();
}

}  // namespace ink
