/*
 * Runs one claim per Show, from the tap on either button to the grant. The plain tap goes straight
 * to ConfirmReward, while the special tap first waits for the video's answer. Both share
 * claiming_, which the first tap sets and which only Show or an unwatched video clears. Subclasses
 * do the actual granting in ConfirmReward and call RewardClaimed when it is finished.
 */
#include "src/ui/results/ChooseRewardPanelBase.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "src/ui/ScreenBase.h"
#include "src/ui/ScreensManager.h"

namespace ink {

int ChooseRewardPanelBase::RewardDefaultValue() const {
    return currentReward ? currentReward->Amount() : 0;
}

void ChooseRewardPanelBase::Show(std::shared_ptr<Reward> reward) {
    // A video still pending from the last offer must not answer for the new reward, so it is
    // cancelled before the state is reset.
    video_.Cancel();
    claiming_ = false;
    currentReward = std::move(reward);
    if (ClaimRewardButton* special = specialClaim.Get()) {
        special->Show([this] { SpecialRewardClicked(); });
    } else if (!defaultClaim.Get()) {
        // Reached only when both buttons are absent; a panel with just one of them is valid.
        eng::Log::Error("{} has no claim button", gameObject().name());
    }
    if (ClaimRewardButton* plain = defaultClaim.Get()) plain->Show([this] { DefaultRewardClicked(); });
    if (auto settings = CurrentRewardSettings()) SetText(specialText.Get(), settings->GetSpecialText());
}

void ChooseRewardPanelBase::RewardClaimed(bool isSpecial) {
    OnRewardClaimed.Invoke(isSpecial);
}

void ChooseRewardPanelBase::SimulateDefaultClick() {
    // The click must come before the hiding, because Hide removes the listener that the click
    // runs.
    if (ClaimRewardButton* plain = defaultClaim.Get()) plain->SimulateClick();
    UnSubscribeFromButtons(true);
}

void ChooseRewardPanelBase::SimulateSpecialClick() {
    if (ClaimRewardButton* special = specialClaim.Get()) special->SimulateClick();
    UnSubscribeFromButtons(true);
}

void ChooseRewardPanelBase::SetSpecialText(const std::string& value) {
    SetText(specialText.Get(), value);
}

void ChooseRewardPanelBase::UnSubscribeFromButtons(bool unsubscribeDefault) {
    if (ClaimRewardButton* special = specialClaim.Get()) special->Hide();
    if (!unsubscribeDefault) return;
    if (ClaimRewardButton* plain = defaultClaim.Get()) plain->Hide();
}

void ChooseRewardPanelBase::SetText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void ChooseRewardPanelBase::DefaultRewardClicked() {
    // A second tap in the same frame, or a tap while the video is on its way, pays nothing more.
    if (claiming_ || !currentReward) return;
    // Set before anything is called, so a tap that arrives during the calls below is refused by
    // the check above.
    claiming_ = true;
    UnSubscribeFromButtons(true);
    ScreensManager::Instance()->BlockUi();  // lifted when the host hides
    auto settings = CurrentRewardSettings();
    // OnlySpecialWithConfirm does not match here: its plain button goes on to ConfirmReward and
    // grants.
    if (settings && settings->specialRewardType == SpecialRewardType::OnlySpecial) {
        RewardClaimed(false);  // the plain button only declines here
    } else {
        ConfirmReward(false);
    }
    // ConfirmReward may only have started an animation, so this event can come before
    // OnRewardClaimed.
    OnDefaultClaimed.Invoke();
}

void ChooseRewardPanelBase::SpecialRewardClicked() {
    if (claiming_ || !currentReward) return;
    claiming_ = true;
    ScreensManager::Instance()->BlockUi();
    video_.Start(*this, [this](bool watched) {
        // The host hid meanwhile (and lifted the blocker): the answer has nothing left to do.
        if (!HostShown()) return;
        ScreensManager::Instance()->UnBlockUi();
        if (!watched) {
            claiming_ = false;  // both buttons are still offered
            return;
        }
        // Takes back only the special button; the plain one is left to the subclass's
        // ConfirmReward.
        UnSubscribeFromButtons(false);
        OnSpecialClaimed.Invoke();
        ConfirmReward(true);
    });
}

void ChooseRewardPanelBase::Retract() {
    video_.Cancel();
    UnSubscribeFromButtons(true);
}

bool ChooseRewardPanelBase::HostShown() const {
    // The search starts at the panel's own object and stops at the nearest screen; screens further
    // up are not asked.
    for (const eng::Transform* t = &transform(); t; t = t->parent())
        if (const auto* screen = t->gameObject().GetComponent<ScreenBase>()) return screen->IsActive();
    return true;
}

}  // namespace ink
