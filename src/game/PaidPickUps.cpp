/*
 * Keeps one match's paid pick-ups in the save under two keys: the text that identifies the match
 * and a list of object names. Record fills them as pick-ups are paid; ApplyTo reads them back once
 * a level stands. Only an equal match text lets the list count.
 */
#include "src/game/PaidPickUps.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "src/fighters/DamagedCurrencyObstacle.h"
#include "src/game/Level.h"
#include "src/game/StatisticsManager.h"

namespace ink {

using eng::SaveFiles;

// Location 2, level 3, 14 battles booked and template "Arena" give "2/3/14/Arena"; one more battle
// makes another text.
std::string PaidPickUps::CurrentMatch(const std::string& levelTemplate) {
    const auto& statistics = StatisticsManager::Instance();
    return fmt::format("{}/{}/{}/{}", statistics.CurrentLocationIndex(),
                       statistics.CurrentLocationLevelIndex(), statistics.PlayerBattlesCount(),
                       levelTemplate);
}

void PaidPickUps::Record(const std::string& match, const std::string& pickUp) {
    // Stays empty for a new match, so the save below replaces the old match's list.
    std::vector<std::string> paid;
    if (SaveFiles::Load<std::string>(Keys::Match, "") == match)
        paid = SaveFiles::Load<std::vector<std::string>>(Keys::PickUps, {});
    else
        SaveFiles::Save(Keys::Match, match);
    if (std::find(paid.begin(), paid.end(), pickUp) != paid.end()) return;
    paid.push_back(pickUp);
    SaveFiles::Save(Keys::PickUps, paid);
}

void PaidPickUps::ApplyTo(Level& level, const std::string& match) {
    if (!SaveFiles::HasKey(Keys::Match)) return;
    if (SaveFiles::Load<std::string>(Keys::Match, "") != match) {
        SaveFiles::DeleteKey(Keys::Match);
        SaveFiles::DeleteKey(Keys::PickUps);
        return;
    }
    const auto paid = SaveFiles::Load<std::vector<std::string>>(Keys::PickUps, {});
    int broken = 0;
    // Pick-ups are told apart by object name alone: two that share a recorded name are both
    // broken.
    for (DamagedCurrencyObstacle* pickUp :
         level.gameObject().GetComponentsInChildren<DamagedCurrencyObstacle>(true))
        if (std::find(paid.begin(), paid.end(), pickUp->gameObject().name()) != paid.end()) {
            pickUp->SetBroken();
            ++broken;
        }
    if (broken > 0) eng::Log::Info("{} pick-ups of this level were paid before the last stop", broken);
}

}  // namespace ink
