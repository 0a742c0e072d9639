/*
 * Works out how much currency a claim pays and hands the payment to the currency bar's animation.
 * Show keeps the reward twice, as the base's currentReward and as a MoneyReward, which is null for
 * another kind. ConfirmReward splits the claim into two callbacks, one that collects and one that
 * reports, so that the bar can run them at different moments.
 */
#include "src/ui/results/ChooseRewardCurrencyPanel.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "src/economy/CurrencyAnimationSpawnInfo.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

void ChooseRewardCurrencyPanel::Show(std::shared_ptr<Reward> reward) {
    ChooseRewardPanelBase::Show(reward);
    moneyReward = std::dynamic_pointer_cast<MoneyReward>(reward);
    if (!moneyReward && reward)
        eng::Log::Error("{} shows currency rewards only; it was given another kind", gameObject().name());
    if (RewardUIElement* element = rewardElement.Get(); element && moneyReward)
        element->Initialize(moneyReward->rewardInfo);
}

void ChooseRewardCurrencyPanel::ConfirmReward(bool isSpecial) {
    std::shared_ptr<Reward> reward = currentReward;
    auto settings = CurrentRewardSettings();
    const int plain = reward ? reward->Amount() : 0;
    // With a multiplier of 3, a plain 25 becomes 75; without settings a special claim pays the
    // plain amount.
    const int value = isSpecial && settings ? settings->GetSpecialRewardValue(plain) : plain;
    ClaimRewardButton* button = isSpecial ? specialClaim.Get() : defaultClaim.Get();
    UnSubscribeFromButtons(true);
    if (value == 0 || !reward || !moneyReward) {
        RewardClaimed(isSpecial);
        return;
    }
    CurrencyAnimationSpawnInfo spawn;
    spawn.SpawnPosition = button ? button->CurrencyPoint().position() : transform().position();
    eng::Ref<ChooseRewardCurrencyPanel> self(this);
    // The grant holds the reward itself: coins in the air are paid even if the panel goes.
    auto grant = [reward, value] { reward->Collect(value); };
    // Unlike the grant, the report needs the panel's own event, so it is dropped when the panel no
    // longer exists.
    auto done = [self, isSpecial] {
        if (auto* panel = self.Get()) panel->RewardClaimed(isSpecial);
    };
    auto* bar = ScreensManager::Instance()->GetUniversalScreen<UniversalScreen>();
    if (!bar) {
        // With no bar to fly to, both run at once, the payment still before the report.
        grant();
        done();
        return;
    }
    bar->PlayCurrencyAnimation(moneyReward->rewardInfo.CurrencyType, spawn, done, grant);
}

}  // namespace ink
