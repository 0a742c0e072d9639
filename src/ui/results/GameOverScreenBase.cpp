/*
 * Drives a result screen from its rewards to the way back to the menu. Initialize takes the
 * match's figures, Show fills the two reward panels and hooks up the events, and Hide undoes those
 * hooks. The coins claim sets closing_, settles the gems and waits delayBeforeClose. It then goes
 * through the skin popup, if there is a skin to fill, to RewardPopUpOnOnHided, which hides the
 * screen and loads the game under the loading popup. The chest room is a side trip that returns to
 * this screen. Delayed steps hold a Ref to the screen and stop if it is gone.
 */
#include "src/ui/results/GameOverScreenBase.h"

#include "engine/log/Log.h"
#include "src/chestroom/BaseChestRoom.h"
#include "src/chestroom/ChestRoomScreen.h"
#include "src/core/DelayManager.h"
#include "src/core/TimeManager.h"
#include "src/economy/ShopManager.h"
#include "src/game/GameManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/skins/SkinsHandler.h"
#include "src/ui/LoadingScreen.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/RewardPopUp.h"
#include "src/ui/results/RewardPopupShowInfo.h"
#include "src/ui/results/RewardUIElement.h"

namespace ink {

// Must run before Show, which reads the amounts set here. It also clears closing_ and
// gemsSettled_, which Hide leaves as they are, so a screen object used again accepts a new claim
// only after passing through here.
void GameOverScreenBase::Initialize(std::shared_ptr<ScreenBaseShowInfo> data) {
    ScreenBase::Initialize(data);
    screenInfo = std::dynamic_pointer_cast<GameOverScreenInfo>(data);
    if (!screenInfo) {
        eng::Log::Error("{} needs a GameOverScreenInfo; it shows nothing earned", ScreenName());
        screenInfo = std::make_shared<GameOverScreenInfo>();
    }
    closing_ = false;
    gemsSettled_ = false;
    if (coinsReward) {
        coinsReward->SetAmount(screenInfo->CoinsValue);
        coinsReward->alreadyPaid = screenInfo->PaidCoinsValue;
    }
    if (gemsReward) {
        gemsReward->SetAmount(screenInfo->GemsValue);
        gemsReward->alreadyPaid = screenInfo->PaidGemsValue;
    }
    if (screenInfo->IsWin) SwitchParticles(true);
}

void GameOverScreenBase::Show() {
    ScreenBase::Show();
    // The result plays at normal speed even if the match ended with the time scale changed.
    TimeManager::SetTimeScale(1.0f);
    auto* coins = chooseCoinsRewardCurrencyPanel.Get();
    if (coins && coinsReward) {
        coins->Show(coinsReward);
        CountUp(coins, coinsReward->Amount(), coinsCount_);
    }
    if (auto* gems = chooseGemsRewardCurrencyPanel.Get(); gems && gemsReward) {
        gems->Show(gemsReward);
        CountUp(gems, gemsReward->Amount(), gemsCount_);
        // Three times nothing is no offer.
        gems->gameObject().SetActive(gemsReward->Amount() > 0);
    }
    // Only the coins claim closes the screen; the gems are claimed on the side.
    if (coins) {
        // An id of 0 means no subscription. A second Show without a Hide between them drops the
        // old handler first, so one claim does not call the handler twice.
        if (coinsClaimed_ != 0) coins->OnRewardClaimed.Unsubscribe(coinsClaimed_);
        coinsClaimed_ =
            coins->OnRewardClaimed.Subscribe([this](bool isSpecial) { ChooseRewardCurrencyPanelOnOnRewardClaimed(isSpecial); });
    }
    if (auto* shop = ShopManager::InstanceIfCreated()) {
        if (balanceChanged_ != 0) shop->OnCurrencyValueChanged.Unsubscribe(balanceChanged_);
        balanceChanged_ = shop->OnCurrencyValueChanged.Subscribe(
            [this](CurrencyType type, int value, int change) { InstanceOnOnCurrencyValueChanged(type, value, change); });
    }
    if (eng::Button* open = openChestRoomButton.Get()) {
        if (chestRoomListener_ != 0) open->RemoveClickListener(chestRoomListener_);
        chestRoomListener_ = open->AddClickListener([this] { OnOpenChestRoomButtonClicked(); });
    }
    // The events above report later changes only, so the chest room objects get their first state
    // here.
    RefreshChestRoomsObjects();
}

// Counts the panel's text up from 0 to the amount: 120 coins with a countUpDuration of 0.5 run
// from "0" to "120" in half a second. With no text, nothing earned or no duration it returns early
// and leaves the text as the panel set it. The caller's tween is killed first, so two counts never
// write to the same text.
void GameOverScreenBase::CountUp(ChooseRewardCurrencyPanel* panel, int amount, eng::Tween& tween) {
    tween.Kill();
    RewardUIElement* element = panel->rewardElement.Get();
    eng::Text* text = element ? element->rewardText.Get() : nullptr;
    if (!text || amount <= 0 || countUpDuration <= 0.0f) return;
    eng::Ref<eng::Text> target(text);
    text->SetText("0");
    tween = eng::Tween::Value(0, amount, countUpDuration,
                              [target](int v) {
                                  if (auto* t = target.Get()) t->SetText(std::to_string(v));
                              })
                .SetLink(*text);
}

// Runs from the coins claim. It passes over gems that are absent, zero, being claimed at the
// moment or already settled here; gemsSettled_ is set before ConfirmReward so that a repeated call
// stops at the check.
void GameOverScreenBase::ClaimGemsLeft() {
    ChooseRewardCurrencyPanel* gems = chooseGemsRewardCurrencyPanel.Get();
    if (!gems || !gemsReward || gemsReward->Amount() <= 0 || gems->IsClaiming() || gemsSettled_) return;
    gemsSettled_ = true;
    gems->ConfirmReward(false);
}

// Stops what Show started and removes its handlers. Each id goes back to 0 whether or not its
// source still exists, so a second Hide has nothing to remove and the next Show subscribes afresh.
void GameOverScreenBase::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    coinsCount_.Kill();
    gemsCount_.Kill();
    SwitchParticles(false);
    for (auto* panel : {chooseCoinsRewardCurrencyPanel.Get(), chooseGemsRewardCurrencyPanel.Get()})
        if (panel) panel->Retract();
    if (auto* coins = chooseCoinsRewardCurrencyPanel.Get(); coins && coinsClaimed_ != 0)
        coins->OnRewardClaimed.Unsubscribe(coinsClaimed_);
    coinsClaimed_ = 0;
    if (auto* shop = ShopManager::InstanceIfCreated(); shop && balanceChanged_ != 0)
        shop->OnCurrencyValueChanged.Unsubscribe(balanceChanged_);
    balanceChanged_ = 0;
    if (eng::Button* open = openChestRoomButton.Get(); open && chestRoomListener_ != 0)
        open->RemoveClickListener(chestRoomListener_);
    chestRoomListener_ = 0;
}

// Exactly one of the two object lists is on at a time. With a maxKeysCount of 3, three keys turn
// on the active list and two keys the disabled one, unless a visit is unfinished. A manager that
// does not exist counts as a condition not met.
void GameOverScreenBase::RefreshChestRoomsObjects() {
    const GameManager* game = GameManager::InstanceIfCreated();
    const ShopManager* shop = ShopManager::InstanceIfCreated();
    const BaseChestRoom* room = BaseChestRoom::InstanceIfCreated();
    // A visit the last run left open is offered again: its keys are spent already.
    const bool enough =
        (game && shop && shop->GetCurrencyCount(CurrencyType::Keys) >= game->gameSettings.maxKeysCount) ||
        (room && room->HasUnfinishedVisit());
    for (auto& object : objectsActiveChestRoom)
        if (auto* o = object.Get()) o->SetActive(enough);
    for (auto& object : objectsDisabledChestRoom)
        if (auto* o = object.Get()) o->SetActive(!enough);
}

void GameOverScreenBase::InstanceOnOnCurrencyValueChanged(CurrencyType currencyType, int, int) {
    if (currencyType == CurrencyType::Keys) RefreshChestRoomsObjects();
}

// Ignored once the coins are claimed, because the delayed closing is already under way. The
// handler on an earlier room is removed before openedChestRoom_ is overwritten, since that
// reference is the way back to it.
void GameOverScreenBase::OnOpenChestRoomButtonClicked() {
    if (closing_) return;
    SwitchParticles(false);
    if (ChestRoomScreen* old = openedChestRoom_.Get()) old->OnClosed.Unsubscribe(this);
    ChestRoomScreen* room = BaseChestRoom::Instance()->OpenChestRoom(false);
    openedChestRoom_ = room;
    if (room) room->OnClosed.Subscribe(this, [this] { ChestRoomOnOnClosed(); });
    // Opening may have changed the keys or the state of the visit, so the objects are brought up
    // to date at once.
    RefreshChestRoomsObjects();
}

void GameOverScreenBase::ChestRoomOnOnClosed() {
    if (ChestRoomScreen* room = openedChestRoom_.Get()) room->OnClosed.Unsubscribe(this);
    RefreshChestRoomsObjects();
    // The celebration resumes only for a win, on a screen that is still active and not closing; a
    // coins claim has already ended it for good.
    if (screenInfo && screenInfo->IsWin && IsActive() && !closing_) SwitchParticles(true);
}

void GameOverScreenBase::SwitchParticles(bool isActive) {
    SwitchConfetti(particles, isActive);
}

// Handles the coins claim, plain or multiplied alike, so the flag goes unused. closing_ is set
// first: it blocks a second claim, the chest room button and the return of the confetti during the
// delay.
void GameOverScreenBase::ChooseRewardCurrencyPanelOnOnRewardClaimed(bool) {
    if (closing_) return;
    closing_ = true;
    SwitchParticles(false);
    // The gems are settled before the delay starts, while the screen and its panels are still in
    // place.
    ClaimGemsLeft();
    eng::Ref<GameOverScreenBase> self(this);
    DelayManager::Instance()->ExecuteInTime(delayBeforeClose, [self] {
        GameOverScreenBase* screen = self.Get();
        if (!screen) return;
        // The progress skin to fill takes its share first; the screen closes when its popup does.
        SkinsHandler* skins = SkinsHandler::InstanceIfCreated();
        std::shared_ptr<SkinReward> skin = skins ? skins->GetSkinForPercent() : nullptr;
        // The popup is looked up only when there is a skin to show. Without a skin or a popup the
        // closing goes on directly, so the player is not left on this screen.
        auto* popup = skin ? ScreensManager::Instance()->GetScreen<RewardPopUp>() : nullptr;
        if (!popup) {
            screen->RewardPopUpOnOnHided();
            return;
        }
        // Removing the handler before adding it keeps a single one per screen. It is added before
        // ShowPopup so that the hiding cannot be missed.
        popup->OnHided.Unsubscribe(screen);
        popup->OnHided.Subscribe(screen, [self] {
            GameOverScreenBase* s = self.Get();
            if (!s) return;
            // The handler serves one hiding: it removes itself before going on, so a later use of
            // the same popup does not start the closing again.
            if (auto* p = ScreensManager::Instance()->GetScreen<RewardPopUp>()) p->OnHided.Unsubscribe(s);
            s->RewardPopUpOnOnHided();
        });
        ScreensManager::Instance()->ShowPopup<RewardPopUp>(
            std::make_shared<RewardPopupShowInfo>(skin, RewardPlaces::Reward));
    });
}

// Reached once per claim, either straight from the delay or after the skin popup. The loading
// popup goes up before the advertisement and the game load, so both happen behind it.
void GameOverScreenBase::RewardPopUpOnOnHided() {
    ScreensManager* screens = ScreensManager::Instance();
    screens->HideCurrentScreen();
    screens->ShowPopup<LoadingScreen>();
    if (auto* ads = AdvertisementManager::Instance()) ads->ShowInterstitial("");
    // Copied to a local because the load runs after this screen has been hidden; the delayed step
    // then needs nothing from the screen.
    const float menuDelay = delayToShowMenuAfterLoadingScreen;
    const GameManager* game = GameManager::Instance();
    DelayManager::Instance()->ExecuteInTime(game->gameSettings.delayAfterGameOverScreen, [menuDelay] {
        if (auto* g = GameManager::Instance()) g->LoadGame(menuDelay);
        // Uncover is put off through ExecuteInOneFrame rather than called right after LoadGame, so
        // the cover stays up while the load call returns.
        DelayManager::Instance()->ExecuteInOneFrame([] {
            LoadingScreen::Uncover();
        });
    });
}

}  // namespace ink
