/*
 * Runs the idle card upgrades and the passive income of the money card. Initialize loads the
 * settings, the stored levels and then the card row. Entering the menu, a currency change or a
 * video reward leads to UpdateCards, which derives card states from level and coin balance and
 * hands the row to listeners. A tap comes back through OnTryBuyCard, and CardAddLevel raises and
 * saves the level. Income takes a separate path: TryShowIdlePopup fixes the amount in
 * currentIncome_, and CollectMoneys pays it out and starts a new period.
 */
#include "src/idle/IdleController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Random.h"
#include "engine/scene/Ref.h"
#include "engine/time/Time.h"
#include "src/economy/CurrencyAnimationSpawnInfo.h"
#include "src/economy/CurrencyMath.h"
#include "src/economy/CurrencyRewardInfo.h"
#include "src/economy/ShopManager.h"
#include "src/game/DataAssets.h"
#include "src/game/GameManager.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"
#include "src/game/SessionManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

namespace {

// ClampStoredLevels walks this list, so a card type left out of it would keep an out-of-range
// stored level.
constexpr IdleCardTypes kCardTypes[] = {IdleCardTypes::Force, IdleCardTypes::Speed, IdleCardTypes::Money};

// The static events outlive an engine; each engine's listeners go with it, by dropping the events
// themselves (a fresh pair is made on the next use).
struct StaticEvents {
    std::unique_ptr<Event<const IdleCards&>> update;
    std::unique_ptr<Event<const IdleCards&>> init;
};

// Each event is checked separately, so making one does not replace the other and drop its
// listeners.
StaticEvents& Events() {
    StaticEvents& events = eng::EngineState<StaticEvents>::Get();
    if (!events.update) events.update = std::make_unique<Event<const IdleCards&>>();
    if (!events.init) events.init = std::make_unique<Event<const IdleCards&>>();
    return events;
}

// Casting a float outside the int range is undefined behaviour, so such values are pinned to the
// nearest limit first. For example 12.9 gives 12, -12.9 gives -12 and 3e9 gives the largest int.
int TruncateToInt(float value) {
    // The negated comparison also catches NaN, which compares false with everything and so ends up
    // as the smallest int.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    // As a float the largest int rounds up to 2147483648, so a value equal to it must take this
    // branch and not the cast.
    if (!(value < static_cast<float>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);  // toward zero
}

}  // namespace

IdleController::IdleController(const IdleController&) = default;

Event<const IdleCards&>& IdleController::UpdateCardsEvent() {
    return *Events().update;
}

Event<const IdleCards&>& IdleController::InitCardsEvent() {
    return *Events().init;
}

// The order matters: ClampStoredLevels, run by LoadData, and InitCards both read gameData. A
// currency event that arrives after Subscribe but before InitCards finds no cards built by this
// call.
void IdleController::Initialize() {
    DataBase<IdleController>::Initialize();
    if (!gameData) gameData = DataAssets::LoadRequired<IdleDataSO>(IdleDataSO::kAssetPath);
    // An empty settings object keeps gameData non-null, because UpdateCards and OnTryBuyCard use
    // it without a check.
    if (!gameData) gameData = std::make_shared<IdleDataSO>();  // the fault is logged; no cards then
    initialized_ = true;
    Subscribe();
    LoadData();
    InitCards();
}

void IdleController::OnEnable() {
    // Enabling before Initialize does nothing; Initialize subscribes by itself later.
    if (initialized_) Subscribe();
}

void IdleController::OnDisable() {
    Unsubscribe();
}

// Can be called repeatedly, as both Initialize and OnEnable do. Each source has its own flag, so
// neither is subscribed twice, and if the shop is absent now a later call can still add it while
// the game state subscription stays as it is.
void IdleController::Subscribe() {
    if (!stateSubscribed_) {
        GameManager::GameStateChangedEvent().Subscribe(
            this, [this](GameStates oldState, GameStates newState) {
                GameManagerOnGameStateChangedEvent(oldState, newState);
            });
        stateSubscribed_ = true;
    }
    if (subscribed_) return;
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->OnCurrencyValueChanged.Subscribe(this, [this](CurrencyType type, int count, int added) {
            InstanceOnOnCurrencyValueChanged(type, count, added);
        });
        subscribed_ = true;
    }
}

// Mirrors Subscribe flag by flag. The shop flag is cleared before the shop is looked up, so even
// when there is none left the next OnEnable subscribes again.
void IdleController::Unsubscribe() {
    if (stateSubscribed_) {
        GameManager::GameStateChangedEvent().Unsubscribe(this);
        stateSubscribed_ = false;
    }
    if (!subscribed_) return;
    subscribed_ = false;
    if (ShopManager* shop = ShopManager::InstanceIfCreated()) shop->OnCurrencyValueChanged.Unsubscribe(this);
}

void IdleController::Update() {
    // The timer stands still while an offer is waiting. UpdateCards clears the flag once it has
    // put the offer on a card, and only then does the next wait begin.
    if (canUnlockOneAds_) return;
    currentTime_ += eng::Time::deltaTime();
    if (timeBetweenFreeCards <= currentTime_) {
        // Time beyond the limit is dropped, not carried over: reaching 30.2 with a limit of 30
        // starts the next wait from 0.
        currentTime_ = 0.0f;
        canUnlockOneAds_ = true;
    }
}

void IdleController::LoadData() {
    // The previous object is destroyed here, so a pointer obtained earlier from playerData() must
    // not be used after a reload.
    playerData_ = std::make_unique<IdlePlayerData>();
    playerData_->LoadData();
    ClampStoredLevels();
}

// Corrects levels in memory only; the file keeps the old value until the next SaveData.
void IdleController::ClampStoredLevels() {
    for (IdleCardTypes type : kCardTypes) {
        const IdleTypeConfig* config = gameData ? gameData->GetIdleConfig(type) : nullptr;
        if (!config) continue;
        const int stored = playerData_->GetLevelNumber(type);
        // The highest level kept is maxLevel - 1: with maxLevel 10, a stored 15 becomes 9 and a
        // stored -2 becomes 0. The inner max keeps the upper bound from falling below the lower
        // one when maxLevel is 0, which std::clamp does not allow.
        const int clamped = std::clamp(stored, 0, std::max(0, config->maxLevel - 1));
        if (clamped != stored) {
            eng::Log::Warning("{} holds {} level {}, outside 0..{}; using {}",
                              IdlePlayerData::SaveKeys::FileName, ToString(type), stored,
                              config->maxLevel - 1, clamped);
            playerData_->SetLevelNumber(type, clamped);
        }
    }
}

bool IdleController::SaveData() {
    if (playerData_) playerData_->SaveData();
    return true;
}

void IdleController::DeleteData() {
    if (playerData_) playerData_->DeleteData();
}

IdleLevel IdleController::GetIdleLevelInfo(IdleCardTypes type, int level) const {
    return gameData ? gameData->GetIdleLevelInfo(type, level) : IdleLevel{};
}

IdleLevel IdleController::GetPlayerIdleLevelInfo(IdleCardTypes type) const {
    return GetIdleLevelInfo(type, GetLevelNumber(type));
}

// Reads 0, the same as a card never bought, until LoadData has made the player data.
int IdleController::GetLevelNumber(IdleCardTypes type) const {
    return playerData_ ? playerData_->GetLevelNumber(type) : 0;
}

void IdleController::GameManagerOnGameStateChangedEvent(GameStates oldState, GameStates newState) {
    if (newState == GameStates::Menu) OnMenuLoaded(oldState);
}

void IdleController::OnMenuLoaded(GameStates oldState) {
    // Listeners receive the row itself first, then UpdateCards sends it again with fresh states.
    InitCardsEvent().Invoke(idleCards_);
    UpdateCards();
    // Coming back from the shop refreshes the cards but does not bring up the income popup.
    if (oldState != GameStates::Shop) TryShowIdlePopup();
}

// Rebuilds the row from the settings. The old cards are destroyed, so a card pointer or reference
// must not be held across this call.
void IdleController::InitCards() {
    idleCards_.clear();
    if (!gameData) return;
    const std::vector<IdleTypeConfig>& configs = gameData->idleSettings;
    // All slots are made before any is filled, because positionIndex may place the configs in a
    // different order from the list: the first config can belong in slot 2.
    for (std::size_t i = 0; i < configs.size(); ++i) idleCards_.push_back(std::make_unique<IdleCard>());
    for (const IdleTypeConfig& config : configs) {
        if (config.positionIndex < 0 || static_cast<std::size_t>(config.positionIndex) >= idleCards_.size()) {
            eng::Log::Error("idle card {} has position {} outside the card row", config.Name,
                            config.positionIndex);
            continue;
        }
        idleCards_[static_cast<std::size_t>(config.positionIndex)]->staticData =
            IdleCardStaticData(config.type, gameData->GetBackgroundForCard(config.type),
                               gameData->GetDisabledBackgroundForCard(config.type),
                               gameData->GetIconForCard(config.type), config.Name);
    }
    for (auto& card : idleCards_)
        card->TryBuyCardEvent.Subscribe(this, [this](IdleCard& tapped) { OnTryBuyCard(tapped); });
}

// Recomputes each card from the stored level and current coins. An ADS state from an earlier pass
// is overwritten too, so an offer lasts only until the next refresh.
void IdleController::UpdateCards() {
    for (auto& card : idleCards_) {
        const IdleCardTypes type = card->type();
        const int n = GetLevelNumber(type);
        if (gameData->IsMaxLevel(type, n)) {
            // At the last level there is nothing left to buy, so the price is 0.
            card->dynamicData.Set(IdleCardStates::LockedMax, n, 0);
        } else {
            // The card offers the level after the stored one: with level 0 stored, both the
            // affordability test and the price shown are those of level 1.
            const IdleCardStates state = gameData->IsEnoughMoneyToUnlock(type, n + 1)
                                             ? IdleCardStates::Unlocked
                                             : IdleCardStates::Locked;
            card->dynamicData.Set(state, n, gameData->GetIdleLevelInfo(type, n + 1).price);
        }
    }
    // If no video is ready or no card is Locked, the flag stays set and a later refresh tries
    // again.
    if (canUnlockOneAds_ && IsVideoReady()) {
        std::vector<IdleCard*> locked;
        // Only cards the player cannot afford qualify; a LockedMax card must stay out, because
        // CardAddLevel would push it past its end.
        for (auto& card : idleCards_)
            if (card->dynamicData.state == IdleCardStates::Locked) locked.push_back(card.get());
        if (!locked.empty()) {
            IdleCard* offered =
                locked[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(locked.size())))];
            offered->dynamicData.state = IdleCardStates::ADS;
            canUnlockOneAds_ = false;
        }
    }
    // Sent after the ADS pick so that listeners see the offer in the same pass.
    UpdateCardsEvent().Invoke(idleCards_);
}

void IdleController::OnTryBuyCard(IdleCard& card) {
    const IdleCardTypes type = card.type();
    switch (card.dynamicData.state) {
        case IdleCardStates::Unlocked: {
            const int n = GetLevelNumber(type);
            // The state is as old as the last refresh; a purchase never spends what is not there.
            if (gameData->IsMaxLevel(type, n) || !gameData->IsEnoughMoneyToUnlock(type, n + 1)) {
                UpdateCards();
                return;
            }
            // The price is read while n is still the stored level: with 2 stored, the player pays
            // the price of level 3.
            const int price = gameData->GetCardPrice(type, n + 1);
            // The level goes up before the coins are taken, so that a refresh caused by the coin
            // change already sees the new level.
            CardAddLevel(card);
            ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, -price));
            break;
        }
        case IdleCardStates::ADS: {
            // The video ends later, so the callback holds a Ref to the controller and tests it
            // before use.
            eng::Ref<IdleController> self(this);
            ShowVideo([self](bool isSuccess) {
                IdleController* controller = self.Get();
                if (!isSuccess || !controller) return;
                // The card is looked up again by its ADS state instead of capturing the tapped
                // reference, which a rebuild of the row would leave dangling.
                for (auto& c : controller->idleCards_) {
                    if (c->dynamicData.state != IdleCardStates::ADS) continue;
                    controller->CardAddLevel(*c);
                    controller->UpdateCards();
                }
            });
            break;
        }
        case IdleCardStates::Locked:
        case IdleCardStates::LockedMax:
            break;
    }
}

// Does not test for the last level; callers must. OnTryBuyCard tests IsMaxLevel for a purchase,
// and ADS is given only to Locked cards.
void IdleController::CardAddLevel(IdleCard& card) {
    if (!playerData_) return;
    playerData_->AddLevel(card.type());
    if (LevelManager* levels = LevelManager::Instance())
        if (Level* level = levels->CurrentLevel()) level->PlayPlayerUpgradeEffect();
    // Income starts counting when the money card is first bought.
    if (card.type() == IdleCardTypes::Money && playerData_->moneyLevel == 1)
        playerData_->lastReceivePassiveIncomeTime = eng::LocalClock::Now();
    // Written now, with the coins the purchase costs: a crash must not keep the loss and drop the level.
    playerData_->SaveData();
}

void IdleController::InstanceOnOnCurrencyValueChanged(CurrencyType, int, int) {
    UpdateCards();
}

// Example with m = 10: 2 minutes away gives 0, 45 minutes give 10, 150 minutes count as 2 whole
// hours and give 20, and 30 hours are capped at 24 and give 240.
int IdleController::CalculatePassiveIncome() const {
    if (!playerData_ || playerData_->moneyLevel < 1) return 0;
    const int m = TruncateToInt(GetIdleLevelInfo(IdleCardTypes::Money, playerData_->moneyLevel).modificator);
    const std::int64_t elapsed =
        eng::LocalClock::Now().SecondsSince(playerData_->lastReceivePassiveIncomeTime);
    const std::int64_t minutes = elapsed / 60;  // toward zero, so a clock set back reads negative
    const std::int64_t hours = elapsed / 3600;
    if (minutes >= 3 && minutes <= 59) return m;
    // Catches what the minutes test let through below one hour: under 3 minutes, and negative
    // times.
    if (hours < 1) return 0;
    // The product is formed in 64 bits, since a large m times 24 could overflow an int.
    return AddCurrencyClamped(0, std::int64_t{m} * std::min<std::int64_t>(hours, 24));
}

bool IdleController::TryShowIdlePopup() {
    if (!playerData_ || playerData_->moneyLevel <= 0) return false;
    if (SessionManager::Instance().IsDailyRewardWasShowed) return false;
    const eng::DateTime now = eng::LocalClock::Now();
    // The last date starts at MinValue, so the first check of a run is not held back by the
    // interval.
    if (static_cast<double>(now.SecondsSince(lastIdlePopupShowDate_)) <
        static_cast<double>(secondsBetweenIdlePopup))
        return false;
    const int income = CalculatePassiveIncome();
    // Leaves before the date is stamped, so a check that finds no income does not use up the
    // interval.
    if (income <= 0) return false;
    currentIncome_ = income;
    lastIdlePopupShowDate_ = now;
    ScreensManager* screens = ScreensManager::Instance();
    IdlePopUp* popup = screens ? screens->ShowPopup<IdlePopUp>() : nullptr;
    if (popup) {
        idlePopUp_ = popup;
        popup->SetPopUp(currentIncome_);
        // The manager shows the same popup every time: wired once, one tap pays once.
        if (!popupWired_) {
            popupWired_ = true;
            popup->CollectEvent.Subscribe(this, [this] { IdlePopUp_CollectEvent(); });
            popup->CollectIncreaseEvent.Subscribe(this, [this] { IdlePopUp_CollectIncreaseEvent(); });
        }
    }
    return true;
}

IdlePopUp* IdleController::idlePopUp() const {
    return idlePopUp_.Get();
}

// Pays the income fixed by TryShowIdlePopup times the multiplier: 40 collected with 3 pays 120. It
// does not recalculate, so the amount matches what the popup was given even if time has passed
// since.
void IdleController::CollectMoneys(int multiplier) {
    if (!playerData_) return;
    const int amount = AddCurrencyClamped(0, std::int64_t{multiplier} * currentIncome_);
    if (amount <= 0) return;  // a second tap while the coins fly pays nothing more
    // The new income period starts before the coins arrive, and is written at once: a restart must
    // not offer the same hours again.
    playerData_->lastReceivePassiveIncomeTime = eng::LocalClock::Now();
    playerData_->SaveData();
    currentIncome_ = 0;
    eng::Ref<IdleController> self(this);
    // Captures the amount by value because currentIncome_ is already 0, and does not need the
    // controller to still exist when it runs.
    auto pay = [amount] {
        if (ShopManager* shop = ShopManager::Instance())
            shop->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, amount));
    };
    auto close = [self] {
        IdleController* idle = self.Get();
        IdlePopUp* popup = idle ? idle->idlePopUp() : nullptr;
        if (popup && popup->IsActive()) ScreensManager::Instance()->HidePopup(popup, nullptr);
    };
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    auto* bar = screens ? screens->GetUniversalScreen<UniversalScreen>() : nullptr;
    IdlePopUp* popup = idlePopUp();
    // Without a bar to animate on or a popup to start from, the coins are paid at once, so the
    // income just zeroed is not lost.
    if (!bar || !popup) {
        pay();
        close();
        return;
    }
    CurrencyAnimationSpawnInfo spawn;
    const eng::Transform* from = popup->CurrencySpawnPoint();
    spawn.SpawnPosition = from ? from->position() : popup->transform().position();
    bar->PlayCurrencyAnimation(CurrencyType::Coins, spawn, close, pay);
}

bool IdleController::IsVideoReady() const {
    AdvertisementManager* ads = AdvertisementManager::InstanceIfCreated();
    AdvertisementImplemantationBase* adapter = ads ? ads->CurrentAdvertisement() : nullptr;
    return adapter && adapter->IsVideoReady();
}

// With no advertisement manager the callback gets false right away, so callers handle that like a
// failed video and grant nothing.
void IdleController::ShowVideo(std::function<void(bool)> done) {
    if (AdvertisementManager* ads = AdvertisementManager::Instance())
        ads->ShowVideo(std::move(done), "");
    else
        done(false);
}

// A failed video leaves currentIncome_ untouched, so the same income can still be collected.
void IdleController::IdlePopUp_CollectIncreaseEvent() {
    eng::Ref<IdleController> self(this);
    ShowVideo([self](bool isSuccess) {
        if (IdleController* controller = self.Get(); controller && isSuccess) controller->CollectMoneys(3);
    });
}

}  // namespace ink
