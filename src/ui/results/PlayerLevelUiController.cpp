/*
 * Keeps the player-level caption in step with the number of wins. Show compares the wins with
 * lastShowedLevel: an equal count just refreshes the text, a new one starts a scale pulse and a
 * sideways shake together. The two tweens meet in isScaleTweenEnded, which the shake reads at the
 * end of each wave. Both ways finish in LevelControllerShowed, which has the game check the level
 * reward.
 */
#include "src/ui/results/PlayerLevelUiController.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {

// Takes the present wins as already shown, so the first Show animates only if a win was added in
// between.
void PlayerLevelUiController::Create() {
    lastShowedLevel = StatisticsManager::Instance().PlayerWinsCount();
}

void PlayerLevelUiController::Show() {
    const int level = StatisticsManager::Instance().PlayerWinsCount();
    if (level == lastShowedLevel) {
        RefreshLevelText();
        LevelControllerShowed();
        return;
    }
    // Stored before the animation, so a further Show with the same wins takes the plain path.
    lastShowedLevel = level;
    PlayChangeLevel();
}

// Scales up to maxScale and back in two halves: a changeDuration of 0.6 gives 0.3 seconds each
// way. The flag is cleared before StartShake so that the first wave cannot take the pulse for
// finished.
void PlayerLevelUiController::PlayChangeLevel() {
    eng::Transform& t = transform();
    const float startScale = t.localScale().x;
    const float half = changeDuration * 0.5f;
    isScaleTweenEnded = false;
    StartShake();
    eng::Ref<PlayerLevelUiController> self(this);
    eng::Tween::Scale(t, maxScale, half)
        .SetEase(scaleCurve)
        .SetLink(*this)
        .OnComplete([self, startScale, half] {
            PlayerLevelUiController* c = self.Get();
            if (!c) return;
            c->RefreshLevelText();  // the number changes at the peak
            eng::Tween::Scale(c->transform(), startScale, half)
                .SetEase(c->scaleCurve)
                .SetLink(*c)
                .OnComplete([self] {
                    if (PlayerLevelUiController* done = self.Get()) done->isScaleTweenEnded = true;
                });
        });
}

// Plays one wave and starts itself again until the pulse is over. xMoveCurve ends at 0, so each
// wave finishes at x0 and the next one starts from the same place without drifting. The reward
// check therefore waits for the end of a whole wave.
void PlayerLevelUiController::StartShake() {
    eng::Transform& t = transform();
    const float x0 = t.position().x;
    eng::Ref<PlayerLevelUiController> self(this);
    eng::Tween::MoveX(t, x0 + shakeAmplitude, shakeWaveDuration)
        .SetEase(xMoveCurve)
        .SetLink(*this)
        .OnComplete([self] {
            PlayerLevelUiController* c = self.Get();
            if (!c) return;
            if (c->isScaleTweenEnded)
                c->LevelControllerShowed();
            else
                c->StartShake();
        });
}

// On a bonus level the caption is fixed text; otherwise the wins go into the format, so "LEVEL
// {0}" with 7 wins reads "LEVEL 7". Without a text or the text settings nothing changes.
void PlayerLevelUiController::RefreshLevelText() {
    eng::Text* text = levelText.Get();
    const GameManager* game = GameManager::InstanceIfCreated();
    if (!text || !game || !game->textSettings) return;
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (level && level->LevelType() == LevelType::BonusLevel) {
        text->SetText(game->textSettings->BonusLevel);
        return;
    }
    const std::string& format = game->textSettings->MenuCurrentLevel;
    // The format is data known only at run time, so a bad placeholder shows up as an exception
    // here and not when compiling.
    try {
        text->SetText(fmt::format(fmt::runtime(format), StatisticsManager::Instance().PlayerWinsCount()));
    } catch (const fmt::format_error& e) {
        // A caption with a broken placeholder still shows, and says why once in the log.
        static bool reported = false;
        if (!reported) eng::Log::Error("MenuCurrentLevel \"{}\" cannot take the level: {}", format, e.what());
        reported = true;
        text->SetText(format);
    }
}

void PlayerLevelUiController::LevelControllerShowed() {
    if (auto* game = GameManager::InstanceIfCreated()) game->CheckLevelReward();
}

}  // namespace ink
