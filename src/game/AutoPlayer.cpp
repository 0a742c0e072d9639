#include "src/game/AutoPlayer.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/DelayManager.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/AutoDrawer.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/game/GameManager.h"
#include "src/game/GameResourcesManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/TutorPopup.h"
#include "src/ui/results/RevivePopup.h"

namespace ink {

void AutoPlayer::OnEnable() {
    lastState_ = -1;
    // The drawing hand: it traces the shown template on the panel.
    if (!GetComponent<AutoDrawer>()) gameObject().AddComponent<AutoDrawer>();
}

void AutoPlayer::OnDisable() {
    HoldWalk(Walk::Still);
}

void AutoPlayer::Update() {
    const GameManager* game = GameManager::InstanceIfCreated();
    if (!game) return;
    const int state = static_cast<int>(game->GameState());
    if (state != lastState_) {
        lastState_ = state;
        stateTime_ = 0.0f;
        pressTimer_ = 0.0f;
        drew_ = false;
        claimed_ = false;
        fightTime_ = 0.0f;
        HoldWalk(Walk::Still);
    }
    stateTime_ += eng::Time::unscaledDeltaTime();
    ReleaseTapWhenDue();
    switch (game->GameState()) {
        case GameStates::Menu:
            InMenu();
            break;
        case GameStates::Match:
            CloseTutorial();
            InMatch();
            break;
        case GameStates::GameOver:
            AfterMatch();
            break;
        case GameStates::Shop:
            break;
    }
}

void AutoPlayer::InMenu() {
    if (stateTime_ < menuThinkSeconds) return;
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    if (levels && levels->IsMatchStarting()) return;
    pressTimer_ -= eng::Time::unscaledDeltaTime();
    if (pressTimer_ > 0.0f) return;
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    if (!screens) return;
    // A popup over the menu (income while away, a reward) is closed first, as a player would; one
    // without a close button to press (the blocker) is waited out.
    if (!screens->showedPopups.empty()) {
        const PopupBase* top = screens->showedPopups.back().Get();
        if (top && top->IsActive()) {
            for (const auto& close : top->closeButtons)
                if (Pressable(close.Get())) {
                    pressTimer_ = retrySeconds;
                    TapAt(close->rectTransform().pixelRect().center());
                    break;
                }
            return;
        }
    }
    // The finger goes where the player sees START; until the menu is up there is nothing to press.
    const MenuCanvas* menu = screens->GetCurrentScreen<MenuCanvas>();
    const eng::Button* start = menu && menu->IsActive() ? menu->startGameButton.Get() : nullptr;
    if (!Pressable(start)) return;
    pressTimer_ = retrySeconds;
    TapAt(start->rectTransform().pixelRect().center());
}

void AutoPlayer::CloseTutorial() {
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    const TutorPopup* tutor = screens ? screens->GetCurrentScreen<TutorPopup>() : nullptr;
    const eng::Button* close = tutor && tutor->IsActive() ? tutor->closeButton.Get() : nullptr;
    // Never lift the drawing hand for it.
    if (!Pressable(close)) return;
    if (const auto* hand = GetComponent<AutoDrawer>(); hand && hand->tracing()) return;
    TapAt(close->rectTransform().pixelRect().center());
}

bool AutoPlayer::Pressable(const eng::Button* button) const {
    // Like a player: only a button that is there, takes taps and has faded in all the way, and one
    // tap at a time.
    return button && button->isActiveAndEnabled() && button->IsInteractable() && releaseIn_ <= 0.0f &&
           eng::CanvasGroup::EffectOn(button->gameObject()).alpha >= 0.99f;
}

void AutoPlayer::TapAt(glm::vec2 screen) {
    auto* finger = eng::Engine::Get().finger();
    if (!finger) {
        if (!warnedNoFinger_) eng::Log::Error("self-play needs a scripted pointer to press buttons");
        warnedNoFinger_ = true;
        return;
    }
    finger->Press(screen);
    releaseIn_ = tapHoldSeconds;
}

void AutoPlayer::ReleaseTapWhenDue() {
    if (releaseIn_ <= 0.0f) return;
    releaseIn_ -= eng::Time::unscaledDeltaTime();
    if (releaseIn_ > 0.0f) return;
    if (auto* finger = eng::Engine::Get().finger()) finger->Release();
}

void AutoPlayer::InMatch() {
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) return;
    // A revive offer is declined with its skip button, once that has faded in.
    if (level->IsReviveOffered()) {
        ScreensManager* screens = ScreensManager::InstanceIfCreated();
        const RevivePopup* revive = screens ? screens->GetCurrentScreen<RevivePopup>() : nullptr;
        const eng::Button* skip = revive && revive->IsActive() ? revive->skipButton.Get() : nullptr;
        HoldWalk(Walk::Still);
        if (Pressable(skip)) TapAt(skip->rectTransform().pixelRect().center());
        return;
    }
    auto& bus = EventsManager::Instance();
    switch (level->MatchState()) {
        case MatchStates::WaitDraw:
            // The drawing hand starts the countdown with its stroke; a level it
            // cannot draw on still gets a touch on the panel after a while.
            if (!drew_ && stateTime_ > tapAfterSeconds) {
                drew_ = true;
                bus.Send(EventKeys::GameStartDrawing);
                bus.Send(EventKeys::GameStopDrawing);
            }
            break;
        case MatchStates::Match: {
            const float dt = eng::Time::unscaledDeltaTime();
            fightTime_ += eng::Time::deltaTime();
            if (fightTime_ >= giveUpSeconds) {
                HoldWalk(Walk::Back);
                break;
            }
            holdLeft_ -= dt;
            if (holdLeft_ <= 0.0f) {
                holdLeft_ = eng::Random::Range(minHoldSeconds, maxHoldSeconds);
                Walk walk = ChooseWalk();
                // Like a player watching the progress bar: no stepping back off the own edge.
                if (walk == Walk::Back && level->CurrentLevelProgress() < safeProgress) walk = Walk::Forward;
                HoldWalk(walk);
            }
            break;
        }
        default:
            break;
    }
}

AutoPlayer::Walk AutoPlayer::ChooseWalk() const {
    // Mostly forward, with pauses and the odd step back, as a player feeling out
    // the arena.
    const float roll = eng::Random::Value();
    if (roll < 0.6f) return Walk::Forward;
    if (roll < 0.85f) return Walk::Still;
    return Walk::Back;
}

void AutoPlayer::HoldWalk(Walk walk) {
    if (walk == walking_) return;
    auto& bus = EventsManager::Instance();
    // Let go of the area held so far, then press the new one.
    if (walking_ == Walk::Forward) bus.Send(EventKeys::GameStopDraggingRight);
    if (walking_ == Walk::Back) bus.Send(EventKeys::GameStopDraggingLeft);
    walking_ = walk;
    if (walk == Walk::Forward) bus.Send(EventKeys::GameStartDraggingRight);
    if (walk == Walk::Back) bus.Send(EventKeys::GameStartDraggingLeft);
}

void AutoPlayer::AfterMatch() {
    GameManager* game = GameManager::Instance();
    if (claimed_ || game->GameOverState() != GameOverStates::GameOver) return;
    claimed_ = true;
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    const bool won = game->LastGameOverData().isWin;
    ++matches_;
    if (won) ++wins_;
    // picked: what the arena already paid out during the match (also counted in coins and gems).
    const CollectedValues picked = level ? level->GetCollectedValues() : CollectedValues{};
    const std::string line = fmt::format(
        "match {}: level={} result={} time={}s coins={} gems={} picked_coins={} picked_gems={}", matches_,
        level ? level->LevelName() : "?", won ? "win" : "loss", static_cast<int>(game->ResultPlayTime()),
        game->ResultCoinsValue(), game->ResultGemsValue(), picked.CoinsValue, picked.GemsValue);
    if (report) {
        report(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    // The result screen's plain claim: its coin and gem panels grant what they
    // show less what the arena already paid, then the next level loads behind
    // the loading screen.
    auto* resources = GameResourcesManager::Instance();
    if (game->ResultClaimCoinsValue() != 0)
        resources->CollectCurrency(CurrencyRewardInfo(CurrencyType::Coins, game->ResultClaimCoinsValue()));
    if (game->ResultClaimGemsValue() != 0)
        resources->CollectCurrency(CurrencyRewardInfo(CurrencyType::Gems, game->ResultClaimGemsValue()));
    const float menuDelay = menuDelayAfterClaim;
    DelayManager::Instance()->ExecuteInTime(game->gameSettings.delayAfterGameOverScreen, [menuDelay] {
        if (auto* g = GameManager::Instance()) g->LoadGame(menuDelay);
    });
}

}  // namespace ink
