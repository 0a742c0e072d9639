/*
 * Shows the current level's progress as a moving marker and a fill. Show picks the target picture
 * for the level's type, subscribes to the level's progress event and draws the present value; each
 * event then goes through Refresh. subscribedLevel_ remembers which level holds the handler, so
 * that Hide, a new Show or the destructor can remove it.
 */
#include "src/ui/results/LevelProgressUiController.h"

#include <algorithm>

#include "src/game/Level.h"
#include "src/game/LevelManager.h"

namespace ink {

LevelProgressUiController::LevelProgressUiController(const LevelProgressUiController&) = default;

// The level's handler captures this object by plain pointer, so it has to be removed before the
// object goes.
LevelProgressUiController::~LevelProgressUiController() {
    Unsubscribe();
}

void LevelProgressUiController::Show() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) return;
    // A level type without an entry gets an empty one: no target, no death mark.
    ProgressLevelInfo entry;
    for (const ProgressLevelInfo& info : progressLevelInfos)
        if (info.LevelType == level->LevelType()) {
            entry = info;
            break;
        }
    if (eng::Image* target = targetImage.Get()) target->SetSprite(entry.TargetSprite);
    if (eng::Image* death = deathImage.Get()) death->gameObject().SetActive(entry.ShouldShowDeathImage);
    // Has to come before subscribedLevel_ changes, or the handler on the former level could no
    // longer be found.
    Unsubscribe();
    subscribedLevel_ = level;
    level->OnCurrentLevelProgressChanged.Subscribe(static_cast<const void*>(this),
                                                   [this](float progress) { Refresh(progress); });
    Refresh(level->CurrentLevelProgress());
}

void LevelProgressUiController::Hide() {
    Unsubscribe();
}

void LevelProgressUiController::Unsubscribe() {
    // A level that is already gone gives null here, and there is nothing left to remove.
    if (Level* level = subscribedLevel_.Get())
        level->OnCurrentLevelProgressChanged.Unsubscribe(static_cast<const void*>(this));
    subscribedLevel_ = nullptr;
}

// Places the marker by share of the track: on a track 400 wide, progress 0.25 puts it at x 100
// with its y unchanged. Values outside 0 to 1 are clamped, so it stays on the track.
void LevelProgressUiController::Refresh(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (eng::RectTransform* marker = progressRect.Get()) {
        const float width = containerRect.Get() ? containerRect.Get()->size().x : 0.0f;
        marker->SetAnchoredPosition({width * progress, marker->anchoredPosition().y});
    }
    // Compares with the previous value, so lastProgress is updated after this. An unchanged value
    // takes the decrease sprite.
    if (eng::Image* marker = progressImage.Get())
        marker->SetSprite(lastProgress < progress ? increaseProgressSprite : decreaseProgressSprite);
    if (eng::Image* fill = progressFillImage.Get()) fill->SetFillAmount(progress);
    lastProgress = progress;
}

}  // namespace ink
