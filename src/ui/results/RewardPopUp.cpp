/*
 * Puts one reward on the panel that matches its type and decides when the popup goes away.
 * Initialize starts a new show round, lets SetPopUp choose and fill the panel, then listens for
 * that panel's claim. A claim normally closes the popup at once; while a progress skin is filling,
 * a special claim first plays the fill and closes after a delay. Delayed work carries the round it
 * was started in and does nothing once another show has begun. Hide stops the tween and the
 * pending close, retracts the panel and drops the subscription.
 */
#include "src/ui/results/RewardPopUp.h"

#include <string>

#include "engine/log/Log.h"
#include "src/core/DelayManager.h"
#include "src/game/GameManager.h"
#include "src/game/TextSettings.h"
#include "src/skins/SkinReward.h"
#include "src/ui/ScreensManager.h"

namespace ink {
namespace {

const TextSettings& Texts() {
    // Static because the function returns a reference, which has to outlive the call when there is
    // no game manager.
    static const TextSettings defaults{};
    const GameManager* game = GameManager::InstanceIfCreated();
    return game ? game->TextSettings() : defaults;
}

}  // namespace

ChooseRewardPanelBase* RewardPopUp::CurrentPanel() const {
    return currentRewardPanelInfo ? currentRewardPanelInfo->ChooseRewardPanel.Get() : nullptr;
}

void RewardPopUp::Initialize(std::shared_ptr<ScreenBaseShowInfo> data) {
    PopupBase::Initialize(data);
    // Raised before anything can return early, so a close scheduled below belongs to this show and
    // those of earlier shows are out of date.
    ++showRound_;
    Unsubscribe();
    showInfo = std::dynamic_pointer_cast<RewardPopupShowInfo>(data);
    if (!showInfo || !showInfo->Reward) {
        CloseSoon("was shown without a reward");
        return;
    }
    SetPopUp(showInfo->Reward, showInfo->Place);
    ChooseRewardPanelBase* panel = CurrentPanel();
    if (!panel) return;
    // Remembered apart from the current panel, because SetPopUp can change that one while the
    // subscription still belongs to this one.
    subscribedPanel_ = panel;
    claimSubscription_ = panel->OnRewardClaimed.Subscribe(
        [this](bool isSpecial) { CurrentChooseRewardPanelOnOnRewardClaimed(isSpecial); });
}

void RewardPopUp::SetPopUp(std::shared_ptr<Reward> reward, RewardPlaces place) {
    currentReward = reward;
    currentPlace = place;
    // A negative delay means no skin is filling, and a claim then closes the popup directly. Only
    // the filling branch below sets a positive one.
    closeDelayTime = -1.0f;
    currentRewardPanelInfo = nullptr;
    if (!reward) return;
    const ink::RewardType type = reward->GetRewardType();
    for (const RewardPanelInfo& info : rewardPanelInfos) {
        const bool match = info.RewardType == type;
        // Points into rewardPanelInfos, so that vector must not be resized or reassigned while the
        // popup uses the entry. If two entries share a type, the later one becomes current.
        if (match) currentRewardPanelInfo = &info;
        if (ChooseRewardPanelBase* panel = info.ChooseRewardPanel.Get()) panel->gameObject().SetActive(match);
    }
    ChooseRewardPanelBase* panel = CurrentPanel();
    if (!panel) {
        CloseSoon("has no panel for rewards of type " + std::to_string(static_cast<int>(type)));
        return;
    }
    const TextSettings& texts = Texts();
    SetValues(reward->Icon(), place == RewardPlaces::LevelUp ? texts.LevelUp : texts.Reward, texts.NoThanks,
              reward->Text());

    bool skinFilling = false;
    if (type == ink::RewardType::Skin) {
        if (place == RewardPlaces::LevelUp) {
            reward->Collect();  // a level-up skin is the player's at once, whatever is pressed
        } else {
            // A full progress skin is offered whole by its panel (claim it, or lose it); only a
            // filling one takes the free share here.
            auto* skin = dynamic_cast<SkinReward*>(reward.get());
            if (!skin || !skin->IsProgressFull()) {
                // Read before Collect, since the animation needs the old amount as its start and
                // reads the new one from the reward itself. If Amount goes from 40 to 50, the bar
                // runs from 0.4 to 0.5.
                const int startValue = reward->Amount();
                reward->Collect(panel->RewardDefaultValue());  // the free share
                PlaySkinProgressChange(startValue);
                panel->SimulateDefaultClick();
                closeDelayTime = fillSkinTime;
                skinFilling = true;
            }
        }
    }
    SwitchSkinObjectsVisibility(skinFilling);
    panel->Show(reward);
    ScreensManager::Instance()->UnBlockUi();
}

void RewardPopUp::SetValues(const eng::Sprite& icon, const std::string& header, const std::string& buttonText,
                            const std::string& rewardText) {
    if (eng::Image* image = rewardIcon.Get()) image->SetSprite(icon);
    if (eng::Text* text = headerText.Get()) text->SetText(header);
    SetRewardText(rewardText);
    SetSkipTexts(buttonText);
}

void RewardPopUp::SetRewardText(const std::string& text) {
    for (auto& t : rewardTexts)
        if (t) t->SetText(text);
}

void RewardPopUp::SetSkipTexts(const std::string& text) {
    for (auto& t : skipTexts)
        if (t) t->SetText(text);
}

void RewardPopUp::SwitchSkinObjectsVisibility(bool isActive) {
    for (auto& o : skinObjects)
        if (o) o->SetActive(isActive);
    for (auto& o : skinDisableObjects)
        if (o) o->SetActive(!isActive);
}

// Animates text and bar from startValue to the reward's present amount, so the collecting has to
// be done before the call. The amount is a percentage: 45 fills the bar to 0.45. The callback
// holds its own pointer to the reward, so a change of currentReward does not affect a running
// tween.
void RewardPopUp::PlaySkinProgressChange(int startValue) {
    std::shared_ptr<Reward> reward = currentReward;
    if (!reward) return;
    skinTween_.Kill(false);
    eng::Ref<RewardPopUp> self(this);
    skinTween_ = eng::Tween::Value(startValue, reward->Amount(), fillSkinTime, [self, reward](int value) {
                     RewardPopUp* popup = self.Get();
                     if (!popup) return;
                     popup->SetRewardText(reward->GetText(value));
                     if (eng::Image* bar = popup->skinProgressBar.Get())
                         bar->SetFillAmount(static_cast<float>(value) / 100.0f);
                 }).SetLink(*this);
}

void RewardPopUp::CurrentChooseRewardPanelOnOnRewardClaimed(bool isSpecial) {
    ChooseRewardPanelBase* panel = CurrentPanel();
    if (closeDelayTime > 0.0f && isSpecial && panel && currentReward) {
        auto settings = panel->CurrentRewardSettings();
        const int special = settings ? static_cast<int>(settings->SpecialValue()) : 0;
        // The amount is taken to include the special share by now, so subtracting it gives the
        // start of the second fill: at 70 with a special share of 30 the bar runs from 40 to 70.
        // Without settings the share is 0 and the bar stays where it is.
        PlaySkinProgressChange(currentReward->Amount() - special);
        eng::Ref<RewardPopUp> self(this);
        const std::uint64_t round = showRound_;
        closeRoutine_ = DelayManager::Instance()->ExecuteInTime(closeDelayTime, [self, round] {
            RewardPopUp* popup = self.Get();
            // The popup may be gone, hidden or shown anew by the time the delay ends; in each case
            // this close no longer applies.
            if (!popup || popup->showRound_ != round || !popup->IsActive()) return;
            popup->closeRoutine_ = 0;
            // A skin filled to the top by this video is offered again, whole.
            if (auto* skin = dynamic_cast<SkinReward*>(popup->currentReward.get());
                skin && skin->IsProgressFull() && skin->State() == SkinStates::Locked) {
                // Presents the same reward again within the same show, so the claim subscription
                // stays in place. A full skin skips the filling branch and the close delay is back
                // at -1, so the next claim closes the popup and cannot loop back here.
                popup->SetPopUp(popup->currentReward, popup->currentPlace);
                return;
            }
            popup->ClosePopup();
        });
        return;
    }
    ClosePopup();
}

void RewardPopUp::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    PopupBase::Hide(std::move(data));
    skinTween_.Kill(false);
    if (closeRoutine_ != 0) {
        if (auto* delays = DelayManager::InstanceIfCreated()) delays->StopExecuter(closeRoutine_);
        closeRoutine_ = 0;
    }
    // Comes before Unsubscribe, so the panel is retracted while the claim handler is still
    // attached.
    if (ChooseRewardPanelBase* panel = CurrentPanel()) panel->Retract();
    Unsubscribe();
    // Raised last, when the tween, the pending close and the subscription are already cleared, so
    // a listener may show the popup again.
    OnHided.Invoke();
}

void RewardPopUp::Unsubscribe() {
    if (subscribedPanel_ && claimSubscription_)
        subscribedPanel_->OnRewardClaimed.Unsubscribe(claimSubscription_);
    subscribedPanel_ = nullptr;
    claimSubscription_ = 0;
}

void RewardPopUp::CloseSoon(const std::string& why) {
    eng::Log::Error("RewardPopUp {}; it closes again", why);
    eng::Ref<RewardPopUp> self(this);
    const std::uint64_t round = showRound_;
    // Waiting a frame keeps the close out of the Initialize call that found the problem. The
    // handle is not kept, so Hide cannot stop this routine; the round check is what guards a newer
    // show.
    DelayManager::Instance()->ExecuteInOneFrame([self, round] {
        if (RewardPopUp* popup = self.Get(); popup && popup->showRound_ == round) popup->ClosePopup();
    });
}

}  // namespace ink
