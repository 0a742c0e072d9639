/*
 * Builds the level at the player's stored place and later starts its match. CreateLevel corrects
 * or advances the statistics counters, clones the template and initializes it. StartMatch needs
 * that to have happened, since without a current level it does nothing. The start itself runs in a
 * DelayManager callback, and startPending_ stays nonzero until then to block a second one.
 */
#include "src/game/LevelManager.h"

#include "engine/log/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/resources/Resources.h"
#include "src/core/DelayManager.h"
#include "src/core/IntMath.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/PaidPickUps.h"
#include "src/game/StatisticsManager.h"
#include "src/services/LevelAnalytics.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/NoInternetPopup.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/WaitPopup.h"

namespace ink {

LevelManager::LevelManager(const LevelManager&) = default;

void LevelManager::CreateLevel() {
    if (Level* old = currentLevel.Get()) gameObject().scene().Destroy(&old->gameObject());
    currentLevel = nullptr;
    // Without this, a start still waiting for the old level would make StartMatch ignore the new
    // one.
    startPending_ = 0;
    if (!locationSettings) {
        eng::Log::Error("LevelManager has no location settings; no level is built");
        return;
    }
    auto& statistics = StatisticsManager::Instance();
    const LocationInfo* location = &locationSettings->CurrentLocation();
    int levelIndex = statistics.CurrentLocationLevelIndex();
    // The level counter may run one past the end, which means the location is used up. With 3
    // levels and a counter of 3, the level becomes 0, the location counter goes up by 1, and the
    // location is looked up again.
    if (levelIndex >= static_cast<int>(location->LocationLevels.size())) {
        levelIndex = 0;
        statistics.SetCurrentLocationLevelIndex(0);
        statistics.SetCurrentLocationIndex(AddClamped(statistics.CurrentLocationIndex(), 1));
        location = &locationSettings->CurrentLocation();
    }
    // After the block above, the index can only be out of range if it is negative, such as -1, or
    // if the list is empty. An empty list passes through here and is turned away by the next
    // check.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(location->LocationLevels.size())) {
        // A stored place that no longer exists (a damaged counter): start the location over.
        eng::Log::Warning("stored level {} is not in location {}; starting it from its first level",
                          levelIndex, location->LocationName);
        levelIndex = 0;
        statistics.SetCurrentLocationLevelIndex(0);
    }
    if (location->LocationLevels.empty()) {
        eng::Log::Error("location {} has no levels; no level is built", location->LocationName);
        return;
    }
    const LevelInfo& info = location->LocationLevels[static_cast<std::size_t>(levelIndex)];

    eng::GameObject* object = eng::Resources::Instantiate(info.LevelTemplate);
    Level* level = object ? object->GetComponent<Level>() : nullptr;
    if (!level) {
        eng::Log::Error("level template {} {}", info.LevelTemplate,
                        object ? "has no Level" : "does not exist");
        // currentLevel never points at this clone, so a later CreateLevel would not remove it.
        if (object) gameObject().scene().Destroy(object);
        return;
    }
    // Set only once a Level is found: each early return above leaves currentLevel null, and
    // StartMatch then returns without effect.
    currentLevel = level;
    level->Initialize(info);
    currentMatch_ = PaidPickUps::CurrentMatch(info.LevelTemplate);
    PaidPickUps::ApplyTo(*level, currentMatch_);
    LevelAnalytics::ReportLevelStart(level->LevelName());
}

void LevelManager::StartMatch() {
    if (!CheckInternet()) return;
    Level* level = currentLevel.Get();
    if (!level || startPending_ != 0) return;
    const bool bonus = level->LevelType() == LevelType::BonusLevel;
    if (!bonus) {
        ScreensManager* screens = ScreensManager::Instance();
        screens->HideScreen<MenuCanvas>();
        auto info = std::make_shared<WaitPopupInfo>(GameManager::Instance()->TextSettings().SearchOpponent);
        info->ShouldShowWithAnimation = true;
        screens->ShowPopup<WaitPopup>(info);
    }
    // A bonus level shows no search popup and waits 0 seconds, but still starts through the same
    // callback.
    const float delay = bonus ? 0.0f : GameManager::Instance()->gameSettings.waitOpponentDuration;
    eng::Ref<Level> starting(level);
    startPending_ = DelayManager::Instance()->ExecuteInTime(delay, [this, starting] {
        startPending_ = 0;
        Level* level = starting.Get();
        // The level can be destroyed or replaced during the wait, so only the one the start was
        // requested for may begin, and only while it is still current.
        if (!level || level != currentLevel.Get()) return;
        GameManager::Instance()->ChangeGameState(GameStates::Match);
        level->StartMatch();
        if (auto* canvas = ScreensManager::Instance()->GetScreen<GameCanvas>())
            canvas->SetActiveTutorDraw(locationSettings && locationSettings->IsTutorialSequence());
    });
}

bool LevelManager::CheckInternet() {
    ScreensManager* screens = ScreensManager::Instance();
    // A successful check also hides the popup left by an earlier failed one.
    if (eng::Reachability::IsReachable()) {
        screens->HidePopup<NoInternetPopup>();
        return true;
    }
    screens->ShowPopup<NoInternetPopup>();
    eng::Log::Info("no internet connection: the match does not start");
    return false;
}

void LevelManager::CollectCurrency(const CurrencyRewardInfo& info) {
    // With no level built, the reward is dropped.
    if (Level* level = currentLevel.Get()) level->CollectCurrency(info);
}

}  // namespace ink
