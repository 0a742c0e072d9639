#pragma once
// GameOverScreenBase: the result of a match. Two choose-reward panels offer the coins and gems of the
// match, plainly or multiplied for a video; the coins claim closes the screen: the loading popup
// covers the next level's building, an interstitial is asked for, and the menu comes back. A win
// plays the celebration until the claim.
//
// GameOverDefault adds the win or lose header and the result progress bar; GameOverBonusLevel is
// the same screen without them. Both take a GameOverScreenInfo.
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "src/core/Event.h"
#include "src/economy/CurrencyType.h"
#include "src/ui/ScreenBase.h"
#include "src/ui/results/ChooseRewardCurrencyPanel.h"
#include "src/ui/results/GameOverScreenInfo.h"
#include "src/ui/results/ResultReward.h"
#include "src/ui/results/UiConfetti.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ChestRoomScreen;

class GameOverScreenBase : public ScreenBase {
public:
    GameOverScreenBase() = default;

    std::shared_ptr<ResultReward> coinsReward;
    std::shared_ptr<ResultReward> gemsReward;
    eng::Ref<ChooseRewardCurrencyPanel> chooseCoinsRewardCurrencyPanel;
    eng::Ref<ChooseRewardCurrencyPanel> chooseGemsRewardCurrencyPanel;
    float delayBeforeClose = 0.5f;  // seconds from the coins claim to closing
    // Shown when the chest room can be entered, and when it cannot.
    std::vector<eng::Ref<eng::GameObject>> objectsActiveChestRoom;
    std::vector<eng::Ref<eng::GameObject>> objectsDisabledChestRoom;
    eng::Ref<eng::Button> openChestRoomButton;
    std::vector<eng::Ref<UiConfetti>> particles;  // the win celebration
    float delayToShowMenuAfterLoadingScreen = 1.0f;
    float countUpDuration = 0.5f;  // the amounts count up from 0 when the screen shows
    eng::Fresh<std::shared_ptr<GameOverScreenInfo>> screenInfo;

    // Requires a GameOverScreenInfo; with any other info the screen shows nothing earned.
    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void RefreshChestRoomsObjects();
    void SwitchParticles(bool isActive);
    void InstanceOnOnCurrencyValueChanged(CurrencyType currencyType, int, int);
    void ChooseRewardCurrencyPanelOnOnRewardClaimed(bool isSpecial);
    void RewardPopUpOnOnHided();
    // Spends the keys and opens the chest room over the result; the celebration pauses meanwhile.
    void OnOpenChestRoomButtonClicked();
    void ChestRoomOnOnClosed();

    // The coins claim was made and the screen is on its way out.
    bool IsClosing() const { return closing_; }

private:
    void CountUp(ChooseRewardCurrencyPanel* panel, int amount, eng::Tween& tween);
    // Gems left unclaimed when the coins are claimed go with them, plainly: closing never drops them.
    void ClaimGemsLeft();

    eng::Fresh<eng::Tween> coinsCount_;
    eng::Fresh<eng::Tween> gemsCount_;
    Event<bool>::Id coinsClaimed_ = 0;
    Event<CurrencyType, int, int>::Id balanceChanged_ = 0;
    eng::Fresh<bool> closing_{false};
    eng::Fresh<bool> gemsSettled_{false};
    eng::Fresh<eng::ListenerId> chestRoomListener_{0};
    eng::Fresh<eng::Ref<ChestRoomScreen>> openedChestRoom_;
};

}  // namespace ink
