/*
 * Reads the mission catalogue from JSON and stops with a DataError when an entry or the list as a
 * whole cannot be used. The catalogue reader has its list parsed by the per-mission reader, then
 * checks what one entry cannot show: a repeated type, and a set size too large for the list.
 */
#include "src/daily/DailyMissionSettings.h"

#include <set>

#include "src/game/JsonReader.h"

namespace ink {

void from_json(const nlohmann::json& j, DailyMissionSettings& s) {
    JsonReader r(j);
    s.DailyMissionType = r.Required<ink::DailyMissionType>("DailyMissionType");
    if (s.DailyMissionType == ink::DailyMissionType::Default)
        throw DataError("DailyMissionType", "Default is counted by nothing, so it could never be done");
    s.DailyMissionTarget = r.Required<std::string>("DailyMissionTarget");
    s.MinValue = r.Required<int>("MinValue");
    s.MaxValue = r.Required<int>("MaxValue");
    if (s.MinValue < 1) throw DataError("MinValue", "must be at least 1");
    // With 2 and 5 a target of 2, 3 or 4 can come out; with 3 and 3 no number would be left to
    // draw.
    if (s.MaxValue <= s.MinValue) throw DataError("MaxValue", "must be above MinValue (it is excluded)");
    s.RewardCurrencyInfo = r.Required<CurrencyRewardInfo>("RewardCurrencyInfo");
    if (s.RewardCurrencyInfo.CurrencyValue <= 0)
        throw DataError("RewardCurrencyInfo.CurrencyValue", "must be above 0");
    r.RejectUnknownFields();
}

void from_json(const nlohmann::json& j, DailyMissionsData& data) {
    JsonReader r(j);
    // Its range is checked only after the list is loaded, because the upper limit depends on it:
    // eight types allow 1 to 7.
    data.dailyMissionsCount = r.Required<int>("dailyMissionsCount");
    const auto list = r.RequiredList<DailyMissionSettings>("availableMissionsSettings");
    std::set<DailyMissionType> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // insert gives false in second for a type already in the set, so the error names the later
        // entry, by its index from 0.
        if (!seen.insert(list[i].DailyMissionType).second)
            throw DataError("availableMissionsSettings[" + std::to_string(i) + "].DailyMissionType",
                            "names a type the catalogue already holds");
        data.availableMissionsSettings.push_back(std::make_shared<const DailyMissionSettings>(list[i]));
    }
    // A claim draws its replacement from the types not in the set, so one must be left over.
    if (data.dailyMissionsCount < 1 ||
        data.dailyMissionsCount >= static_cast<int>(data.availableMissionsSettings.size()))
        throw DataError("dailyMissionsCount", "must be from 1 to one less than the catalogue's size");
    r.RejectUnknownFields();
}

}  // namespace ink
