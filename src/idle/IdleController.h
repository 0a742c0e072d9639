#pragma once
// The idle upgrades: the player's three card levels (IdleData.save), the cards' states and prices,
// buying, the free-card offer for a video, and the passive income of the money card.
//
// Force and speed feed the fighters: the match reads GetPlayerIdleLevelInfo(Force / Speed).modificator.
// A purchase writes the new level in the same step as ShopManager stores the coins it costs, and a
// collection writes the new income start with the coins, so a crash never loses one half of a trade.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/DateTime.h"
#include "src/core/DataBase.h"
#include "src/core/Event.h"
#include "src/economy/CurrencyType.h"
#include "src/game/GameStates.h"
#include "src/idle/IdleCard.h"
#include "src/idle/IdleDataSO.h"
#include "src/idle/IdleLevel.h"
#include "src/idle/IdlePlayerData.h"
#include "src/idle/IdlePopUp.h"
#include "engine/scene/Fresh.h"

namespace ink {

using IdleCards = std::vector<std::unique_ptr<IdleCard>>;

class IdleController : public DataBase<IdleController> {
public:
    ENG_COMPONENT(IdleController)

    IdleController() = default;
    IdleController(const IdleController&);  // the compiler's, made where the referenced types are complete

    // The card tiles listen to these while they are enabled. Both start afresh with each engine.
    static Event<const IdleCards&>& UpdateCardsEvent();
    static Event<const IdleCards&>& InitCardsEvent();

    // Authored settings.
    std::shared_ptr<const IdleDataSO> gameData;  // Data/IdleData when not set
    float secondsBetweenIdlePopup = 0.0f;        // least seconds between two income popups
    float timeBetweenFreeCards = 30.0f;          // seconds between two free-card offers

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // the free-card timer, in scaled time

    void LoadData() override;
    bool SaveData() override;
    void DeleteData() override;

    // Level L of a card (L counts from 1).
    IdleLevel GetIdleLevelInfo(IdleCardTypes type, int level) const;
    // At the player's stored level, as the fighters use it (a card never bought reads level 0).
    IdleLevel GetPlayerIdleLevelInfo(IdleCardTypes type) const;
    int GetLevelNumber(IdleCardTypes type) const;

    // The game state's listener: entering the menu refreshes the cards.
    void GameManagerOnGameStateChangedEvent(GameStates oldState, GameStates newState);
    void OnMenuLoaded(GameStates oldState);
    void InitCards();
    IdlePopUp* idlePopUp() const;
    void UpdateCards();
    void OnTryBuyCard(IdleCard& card);
    void CardAddLevel(IdleCard& card);

    // One m for 3..59 minutes away, m per whole hour from one hour on, at most 24 m; m is the money
    // card's modificator at its stored level, truncated.
    int CalculatePassiveIncome() const;
    // Decides whether the income popup is due and, if so, fixes the income it offers. True when due.
    bool TryShowIdlePopup();
    void CollectMoneys(int multiplier);
    void IdlePopUp_CollectEvent() { CollectMoneys(1); }
    void IdlePopUp_CollectIncreaseEvent();

    const IdleCards& idleCards() const { return idleCards_; }
    IdlePlayerData* playerData() { return playerData_.get(); }
    bool canUnlockOneAds() const { return canUnlockOneAds_; }
    int currentIncome() const { return currentIncome_; }
    eng::DateTime lastIdlePopupShowDate() const { return lastIdlePopupShowDate_; }

private:
    void Subscribe();
    void Unsubscribe();
    void InstanceOnOnCurrencyValueChanged(CurrencyType type, int newCount, int added);
    // A damaged file could hold a level past the card's end, which no IsMaxLevel test would ever stop.
    void ClampStoredLevels();
    bool IsVideoReady() const;
    void ShowVideo(std::function<void(bool)> done);

    eng::Fresh<std::unique_ptr<IdlePlayerData>> playerData_;  // made by LoadData
    eng::Fresh<IdleCards> idleCards_;
    eng::Fresh<bool> canUnlockOneAds_{false};
    eng::Fresh<float> currentTime_{0.0f};
    eng::Fresh<eng::DateTime> lastIdlePopupShowDate_{eng::DateTime::MinValue()};
    eng::Fresh<int> currentIncome_{0};
    eng::Fresh<bool> initialized_{false};
    eng::Fresh<bool> subscribed_{false};
    eng::Fresh<bool> stateSubscribed_{false};
    eng::Fresh<eng::Ref<IdlePopUp>> idlePopUp_;  // the popup last shown (one object for the run)
    eng::Fresh<bool> popupWired_{false};
};

}  // namespace ink
