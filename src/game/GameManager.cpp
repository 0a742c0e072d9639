/*
 * Drives the game's states from start-up through menu and match to the result screen, and keeps
 * the player's progress and payouts in step with them. Start pays any result still owed, builds
 * the first level and heads for the menu. GameOver stores the outcome, counts it, tells the
 * listeners and enters the GameOver state, which starts a slow-motion pause; the routine behind
 * that pause then moves on to the result screen. The amounts owed are saved before that screen
 * opens, so the next start can pay them if the game is closed there. State changes go through
 * ChangeGameState and ChangeGameOverState, which also set the time scale.
 */
#include "src/game/GameManager.h"

#include <memory>

#include "engine/app/EngineState.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif
#include "src/chestroom/BaseChestRoom.h"
#include "src/chestroom/ChestScreen.h"
#include "src/core/DateUtils.h"
#include "src/core/DelayManager.h"
#include "src/core/EnumUtils.h"
#include "src/core/IntMath.h"
#include "src/core/TimeManager.h"
#include "src/daily/DailyMissionManager.h"
#include "src/daily/DailyRewardManager.h"
#include "src/drawing/MatchContext.h"
#include "src/economy/CoinLedger.h"
#include "src/fighters/BotType.h"
#include "src/fighters/CameraFollow.h"
#include "src/game/Accessibility.h"
#include "src/game/GameResourcesManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/SessionManager.h"
#include "src/game/StatisticsManager.h"
#include "src/idle/IdleController.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/LevelAnalytics.h"
#include "src/services/RateManager.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/LoadingScreen.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UiManager.h"
#include "src/ui/results/GameOverDefault.h"
#include "src/ui/results/GameOverScreenInfo.h"
#include "src/ui/results/RewardPopUp.h"
#include "src/ui/results/RewardPopupShowInfo.h"
#include "src/ui/results/RoundOverScreen.h"

namespace ink {

namespace {
constexpr int kKeySpace = ' ';
constexpr int kKeyE = 'e';
constexpr int kKeyR = 'r';
constexpr int kKeyW = 'w';

// A static event that starts again, holding only a do-nothing handler, with every engine.
template <typename Tag, typename... Args>
Event<Args...>& ResettingEvent() {
    // A local type of a template function is distinct for each instantiation, so each Tag gets its
    // own slot even when two events share the same argument types.
    struct Held {
        std::unique_ptr<Event<Args...>> event;
    };
    std::unique_ptr<Event<Args...>>& event = eng::EngineState<Held>::Get().event;
    // Made on first use, and made anew when the engine state holds none; subscribers of an earlier
    // event are not carried over.
    if (!event) {
        event = std::make_unique<Event<Args...>>();
        event->Subscribe([](Args...) {});
    }
    return *event;
}
}  // namespace

GameManager::GameManager(const GameManager&) = default;

Event<const GameOverData&>& GameManager::GameOverEvent() {
    return ResettingEvent<struct GameOverTag, const GameOverData&>();
}

Event<GameStates, GameStates>& GameManager::GameStateChangedEvent() {
    return ResettingEvent<struct GameStateChangedTag, GameStates, GameStates>();
}

const ink::TextSettings& GameManager::TextSettings() const {
    // Static because a reference is returned; it stands in while no text settings are loaded.
    static const ink::TextSettings defaults;
    return textSettings ? *textSettings : defaults;
}

// Null when there is no level manager or no level yet, so callers test the result before using it.
Level* GameManager::CurrentLevel() const {
    const LevelManager* levels = LevelManager::Instance();
    return levels ? levels->CurrentLevel() : nullptr;
}

void GameManager::Initialize() {
    // The drawing input and the weapons read the settings and the state through
    // their one door.
    MatchContext::SetSettingsSource([]() -> const GameSettings* {
        // InstanceIfCreated, so that asking for settings never brings a manager into being. The
        // sources capture nothing and look the manager up on each call; without one they give null
        // here and Menu for the state.
        const GameManager* game = GameManager::InstanceIfCreated();
        return game ? &game->gameSettings : nullptr;
    });
    MatchContext::SetGameStateSource([] {
        const GameManager* game = GameManager::InstanceIfCreated();
        return game ? game->gameState.value() : GameStates::Menu;
    });
    StatisticsManager::Instance().SetTextSettingsProvider([]() -> std::shared_ptr<const ink::TextSettings> {
        const GameManager* game = GameManager::InstanceIfCreated();
        return game ? game->textSettings : nullptr;
    });
}

void GameManager::Start() {
    SingletonComponent<GameManager>::Start();
    // AdvertisementManager, SkinsHandler and RateManager come before UiManager, DailyMissionManager
    // after it.
    AdvertisementManager::Instance()->DummyCall();
    RateManager::Instance()->DummyCall();
    SkinsHandler::Instance()->DummyCall();
    UiManager::Instance()->DummyCall();
    DailyMissionManager::Instance()->DummyCall();
    SessionManager::Instance().DummyCall();
    IdleController::Instance()->DummyCall();
    // Pays what a chest room visit still owed when the game was closed.
    BaseChestRoom::Instance()->DummyCall();

    auto& statistics = StatisticsManager::Instance();
    // On a new calendar day the bot goes back to Easy. The date is stored at once, so later starts
    // on the same day leave the bot type alone.
    if (DateUtils::IsDateChanged(statistics.LastBotSettingsResetDate())) {
        statistics.SetLastBotSettingsResetDate(eng::LocalClock::Now());
        statistics.SetCurrentBotType(BotType::Easy);
    }
    // Runs before a level exists, because the next result screen overwrites the stored amounts.
    PayUnclaimedResult();
    // The first level is built under the loading cover, which lifts once it has settled.
    LoadingScreen::Cover();
    LoadGame(-1.0f);
    LoadingScreen::Uncover();
    DailyRewardManager::Instance()->GameLoaded();
}

// Coins and gems are settled separately. With 120 coins and 0 gems owed, the coins entry is set to
// 0, the ledger notes the payment and 120 coins are collected; gems are skipped.
void GameManager::PayUnclaimedResult() {
    auto& statistics = StatisticsManager::Instance();
    for (CurrencyType currency : {CurrencyType::Coins, CurrencyType::Gems}) {
        const int owed = statistics.UnclaimedResult(currency);
        if (owed == 0) continue;
        // The game was closed on its result screen: the plain claim is paid now, once.
        statistics.SetUnclaimedResult(currency, 0);
        // A negative amount has been cleared above but is not paid, so a damaged entry can't take
        // currency away or come back at the next start.
        if (owed < 0) continue;
        eng::Log::Info("paying what the last result screen still owed: {} {}", owed, ToString(currency));
        if (currency == CurrencyType::Coins) CoinLedger::RecordResultPaid();
        GameResourcesManager::Instance()->CollectCurrency(CurrencyRewardInfo(currency, owed));
    }
}

// The level here is the number of wins, and a given number is rewarded once in a row. With 5 wins
// and 4 last rewarded, the reward for 5 is looked up and 5 is stored; a second call finds 5 equal
// to 5 and returns. A level without a reward is not stored.
void GameManager::CheckLevelReward() {
    auto& statistics = StatisticsManager::Instance();
    const int level = statistics.PlayerWinsCount();
    if (!levelRewardSettings || level == statistics.LastRewardedPlayerLevel()) return;
    std::shared_ptr<Reward> reward = levelRewardSettings->GetRewardForLevel(level);
    if (!reward) return;
    // Stored before the popup is shown, so a repeated call does not open it twice.
    statistics.SetLastRewardedPlayerLevel(level);
    auto info = std::make_shared<RewardPopupShowInfo>(std::move(reward), RewardPlaces::LevelUp);
    info->ShouldShowWithAnimation = true;
    ScreensManager::Instance()->ShowPopup<RewardPopUp>(info);
}

void GameManager::Update() {
#ifdef __EMSCRIPTEN__
    // The page times the fight's frames apart: both fighters up and the match on.
    const LevelManager* levels = LevelManager::InstanceIfCreated();
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    // False without a level, so menu and loading frames are not counted as fight frames.
    eng::web::MarkFrames(level && level->IsFightOn());
#endif
    // Debug shortcuts on a desktop keyboard.
    if (eng::Input::GetKeyDown(kKeyW)) {
        BaseChestRoom::Instance()->OpenChestRoom(true);
    } else if (eng::Input::GetKeyDown(kKeyE) && debugReward) {
        auto info = std::make_shared<RewardPopupShowInfo>(debugReward, RewardPlaces::Reward);
        info->ShouldShowWithAnimation = true;
        ScreensManager::Instance()->ShowPopup<RewardPopUp>(info);
    } else if (eng::Input::GetKeyDown(kKeyR)) {
        auto info = std::make_shared<ChestScreenInfo>(debugChestType);
        info->ShouldShowWithAnimation = true;
        ScreensManager::Instance()->ShowPopup<ChestScreen>(info);
    } else if (eng::Input::GetKeyDown(kKeySpace)) {
        // Skips a level as if it were won: the win and the battle are counted, but GameOver is not
        // run, so no result is shown or owed and no listener is told.
        RefreshProgressAfterFinish(true);
        LoadGame(-1.0f);
    }
}

// The level has to be created first, since the camera is taken from it. The menu state follows
// through the delay manager, and its callback looks the manager up again when it fires instead of
// holding a pointer to this one.
void GameManager::LoadGame(float delayToSetMenu) {
    LevelManager::Instance()->CreateLevel();
    if (Level* level = CurrentLevel())
        if (auto* camera = level->CameraFollow()) camera->IsFollowPosition = true;
    DelayManager::Instance()->ExecuteInTime(delayToSetMenu, [] {
        if (auto* game = GameManager::Instance()) game->ChangeGameState(GameStates::Menu);
    });
}

void GameManager::StartMatch() {
    LevelManager::Instance()->StartMatch();
}

void GameManager::ChangeGameState(GameStates state) {
    // There is no early return for an unchanged state: entering the same state again repeats its
    // work and sends an event with both values equal.
    const GameStates old = gameState;
    gameState = state;
    switch (state) {
        case GameStates::GameOver:
            if (Level* level = CurrentLevel()) level->DeactivateWeaponCreateModule();
            // Starts the end-of-match pause; the result screen comes later, from MatchOverRoutine.
            ChangeGameOverState(GameOverStates::MatchOver);
            break;
        case GameStates::Match:
            if (Level* level = CurrentLevel()) level->ChangeMatchState(MatchStates::WaitDraw);
            break;
        case GameStates::Menu:
            TimeManager::SetTimeScale(1.0f);
            break;
        case GameStates::Shop:
            break;
    }
    // Sent last, so listeners find the new state stored and its entry work done.
    GameStateChangedEvent().Invoke(old, state);
}

void GameManager::GameOver(bool isWin) {
    // The finished level's camera stops, not whichever level is current when the delay fires: in
    // slow motion the delay runs long, and a quick claim has built the next level by then.
    eng::Ref<ink::CameraFollow> finishedCamera;
    // Held as a Ref and tested in the callback, as the camera may be gone with its level by the
    // time the delay ends.
    if (Level* level = CurrentLevel()) finishedCamera = level->CameraFollow();
    DelayManager::Instance()->ExecuteInTime(gameSettings.delayToTurnOffCameraFollowOnGameOver,
                                            [finishedCamera] {
                                                if (auto* camera = finishedCamera.Get())
                                                    camera->target = nullptr;
                                            });
    auto& statistics = StatisticsManager::Instance();
    if (isWin) {
        DailyMissionManager::Instance()->AddValueToMission(DailyMissionType::WinBattles, 1);
        statistics.SetCurrentBotType(EnumUtils::AddValueClamped(statistics.CurrentBotType(), 1));
    }
    const Level* level = CurrentLevel();
    if (!level || level->LevelType() != LevelType::BonusLevel)
        statistics.SetCurrentBotType(EnumUtils::AddValueClamped(statistics.CurrentBotType(), -1));
    // Counted before the event, so listeners see totals that already include this match.
    RefreshProgressAfterFinish(isWin);
    // Must be set before ChangeGameState below: the result screen, its particles and the analytics
    // read the outcome from here after the pause.
    gameOverData = GameOverData{isWin};
    // Listeners (the rate prompt) hear about every result.
    GameOverEvent().Invoke(gameOverData);
    ChangeGameState(GameStates::GameOver);
}

// A battle counts either way, a win also moves the wins and the location's level index. From 4
// wins in 9 battles, a loss gives 4 in 10 and a win 5 in 10. The debug skip in Update uses this
// too.
void GameManager::RefreshProgressAfterFinish(bool isWin) {
    auto& statistics = StatisticsManager::Instance();
    if (isWin) {
        statistics.SetPlayerWinsCount(AddClamped(statistics.PlayerWinsCount(), 1));
        statistics.SetCurrentLocationLevelIndex(AddClamped(statistics.CurrentLocationLevelIndex(), 1));
    }
    statistics.SetPlayerBattlesCount(AddClamped(statistics.PlayerBattlesCount(), 1));
}

void GameManager::ChangeGameOverState(GameOverStates state) {
    gameOverState = state;
    // Full speed is restored on each change, so the pause's slow motion can't leak into the result
    // screen. MatchOverRoutine sets its own scale after this.
    TimeManager::SetTimeScale(1.0f);
    switch (state) {
        case GameOverStates::MatchOver:
            StartRoutine(MatchOverRoutine());
            break;
        case GameOverStates::GameOver: {
            auto& statistics = StatisticsManager::Instance();
            // Both progress counters move once per result screen, for wins and losses alike.
            statistics.SetCurrentResultProgress(AddClamped(statistics.CurrentResultProgress(), 1));
            statistics.SetCurrentBonusLevelProgress(AddClamped(statistics.CurrentBonusLevelProgress(), 1));
            TimeManager::SetTimeScale(1.0f);
            Level* level = CurrentLevel();
            const CollectedValues collected = level ? level->GetCollectedValues() : CollectedValues{};
            const bool isWin = gameOverData.isWin;
            auto info = std::make_shared<GameOverScreenInfo>();
            info->ShouldShowWithAnimation = true;
            // A bonus level is always shown as won; the real outcome in isWin still decides the
            // particles and the analytics.
            info->IsWin = true;
            info->CoinsValue = collected.CoinsValue;
            info->GemsValue = collected.GemsValue;
            // The arena's pick-ups were credited as they landed: shown, not paid again.
            info->PaidCoinsValue = collected.CoinsValue;
            info->PaidGemsValue = collected.GemsValue;
            const bool bonus = level && level->LevelType() == LevelType::BonusLevel;
            if (!bonus) {
                info->IsWin = isWin;
                // Added on a loss as well. With 30 coins picked up and a level reward of 50,
                // CoinsValue becomes 80 and PaidCoinsValue stays 30, which leaves 50 not yet
                // credited. Bonus levels show the pick-ups alone.
                info->CoinsValue += LevelManager::Instance()->CoinsRewardForDefaultLevel().CurrencyValue;
            }
            // Kept on the manager before the claim values are asked for below, since those calls
            // are handed nothing of the result.
            resultCoins_ = info->CoinsValue;
            resultGems_ = info->GemsValue;
            paidCoins_ = info->PaidCoinsValue;
            paidGems_ = info->PaidGemsValue;
            // Owed until the screen's claim pays it, so that quitting here loses nothing.
            statistics.SetUnclaimedResult(CurrencyType::Coins, ResultClaimCoinsValue());
            // The counterpart of RecordResultPaid in PayUnclaimedResult; gems have no such entry
            // in either place.
            CoinLedger::RecordResultOwed();
            statistics.SetUnclaimedResult(CurrencyType::Gems, ResultClaimGemsValue());
            ScreensManager* screens = ScreensManager::Instance();
            if (!bonus) {
                // The win or loss panel is chosen on the screen itself, and only if one was really
                // shown.
                if (auto* screen = screens->ShowScreen<GameOverDefault>(info))
                    screen->SetGameOverPanel(isWin);
            } else {
                screens->ShowScreen<GameOverBonusLevel>(info);
            }
            if (isWin)
                for (auto& particles : winParticles)
                    if (auto* object = particles.Get()) object->SetActive(true);
            // Read while the finished level is still current, as a claim may build the next one;
            // it is 0 without a level.
            resultPlayTime_ = level ? level->PlayTime() : 0.0f;
            if (level)
                LevelAnalytics::ReportLevelFinish(level->LevelName(), resultPlayTime_, gameOverData.isWin);
            break;
        }
        // Shows the round's outcome only: no progress is counted and nothing becomes owed.
        case GameOverStates::RoundOver: {
            auto info = std::make_shared<RoundOverScreenInfo>();
            info->IsWin = gameOverData.isWin;
            if (auto* screen = ScreensManager::Instance()->ShowScreen<RoundOverScreen>(info))
                screen->SetGameOverPanel(gameOverData.isWin);
            break;
        }
    }
}

// The wait is multiplied by the current scale to cancel the slowdown. With matchOverTime 2 and a
// scale of 0.25 it waits 0.5 scaled seconds, which take 2 real ones; with reduced motion the scale
// is 1 and it waits 2.
eng::Routine GameManager::MatchOverRoutine() {
    // Reduced motion: the same pause at full speed.
    TimeManager::SetTimeScale(Accessibility::IsReducedMotion() ? 1.0f : gameSettings.matchOverTimeScale);
    ScreensManager::Instance()->HideScreen<GameCanvas>();
    // Scaled seconds at the slow time scale, so the slow motion lasts
    // matchOverTime real seconds.
    co_await eng::WaitSeconds{gameSettings.matchOverTime * TimeManager::timeScale()};
    // Also puts the time scale back to 1 before the result screen is built.
    ChangeGameOverState(GameOverStates::GameOver);
}

}  // namespace ink
