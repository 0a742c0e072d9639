/*
 * Shows one daily mission as a row and runs its claim and skip buttons. Create binds the row to a
 * mission and subscribes to its progress, and each change leads to Refresh, which redraws the row
 * from the mission's state. A claim first cuts the row off from the mission and the buttons, then
 * pays through a callback shared by the currency flight's events. Button listeners live from
 * enable to disable, while the mission subscription lasts until a claim, a new mission or
 * destruction.
 */
#include "src/daily/MissionUiElement.h"

#include <fmt/format.h>

#include "src/daily/DailyMissionBase.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

namespace {
void SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (eng::GameObject* o = ref.Get()) o->SetActive(active);
}

// Replaces the first {0} only: "Win {0} battles" with 3 becomes "Win 3 battles".
std::string FillTarget(const std::string& format, int target) {
    std::string text = format;
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(target));
    return text;
}
}  // namespace

// A clone shows no mission until it is given one.
void MissionUiElement::OnEnable() {
    // A row enabled again while its claim is under way must not get its buttons back.
    if (!claiming_) Listen();
}

// The progress subscription is kept, so a disabled row still follows its mission; only the buttons
// and a pending video are dropped.
void MissionUiElement::OnDisable() {
    StopListening();
    video_.Cancel();
}

void MissionUiElement::OnDestroy() {
    StopFollowingMission();
}

// A non-zero id means already attached, so repeated calls add no second listener.
void MissionUiElement::Listen() {
    if (eng::Button* b = claimButton.Get(); b && !claimListener_)
        claimListener_ = b->AddClickListener([this] { OnClaimButtonClick(); });
    if (eng::Button* b = skipButton.Get(); b && !skipListener_)
        skipListener_ = b->AddClickListener([this] { OnSkipButtonClick(); });
}

void MissionUiElement::StopListening() {
    if (eng::Button* b = claimButton.Get(); b && claimListener_) b->RemoveClickListener(claimListener_);
    if (eng::Button* b = skipButton.Get(); b && skipListener_) b->RemoveClickListener(skipListener_);
    claimListener_ = skipListener_ = 0;
}

// Must run while currentMissionBase still holds the old mission, since the id belongs to that
// mission's event. Calling it again does nothing, as the id is then 0.
void MissionUiElement::StopFollowingMission() {
    if (currentMissionBase && progressSubscription_)
        currentMissionBase->OnMissionProgressChanged.Unsubscribe(progressSubscription_);
    progressSubscription_ = 0;
}

void MissionUiElement::Create(std::shared_ptr<DailyMissionBase> missionBase) {
    // Comes before the new mission is stored; otherwise the old one would go on refreshing this
    // row.
    StopFollowingMission();
    currentMissionBase = std::move(missionBase);
    claiming_ = false;
    if (!currentMissionBase) return;
    if (const DailyMissionSettings* settings = currentMissionBase->MissionSettings()) {
        if (RewardUIElement* r = rewardUiElement.Get()) r->Initialize(settings->RewardCurrencyInfo);
        if (RewardUIElement* r = hidedRewardUiElement.Get()) r->Initialize(settings->RewardCurrencyInfo);
    }
    eng::Ref<MissionUiElement> self(this);
    // The mission can outlive the row, so the callback goes through a Ref and does nothing once
    // the row is gone.
    progressSubscription_ = currentMissionBase->OnMissionProgressChanged.Subscribe([self] {
        if (MissionUiElement* row = self.Get()) row->Refresh();
    });
    // The event reports changes only, so the starting state is drawn here.
    Refresh();
}

void MissionUiElement::Refresh() {
    if (!currentMissionBase) return;
    const bool done = currentMissionBase->IsCompleted();
    // The two groups are opposites: a completed mission shows the claim objects and hides the
    // progress ones.
    SetAllActive(inProgressObjects, !done);
    SetAllActive(claimObjects, done);
    if (eng::Image* bar = missionProgressBar.Get()) bar->SetFillAmount(currentMissionBase->CurrentProgress());
    if (eng::Text* t = missionProgressText.Get()) t->SetText(currentMissionBase->CurrentProgressText());
    if (eng::Text* t = missionTargetText.Get()) {
        const DailyMissionSettings* settings = currentMissionBase->MissionSettings();
        // Without settings the format is the bare placeholder, so the target number stands alone.
        t->SetText(FillTarget(settings ? settings->DailyMissionTarget : std::string("{0}"),
                              currentMissionBase->TargetValue()));
    }
}

void MissionUiElement::OnClaimButtonClick() {
    // The mission is asked again, so a press on a row whose mission is not completed pays nothing.
    if (claiming_ || !currentMissionBase || !currentMissionBase->IsCompleted()) return;
    claiming_ = true;
    // Paying may change the mission's progress, and the row should not redraw itself for that
    // while it is being claimed.
    StopFollowingMission();
    StopListening();
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    // Undone at the end of the claim callback, so each way out of this method has to lead to that
    // callback.
    if (screens) screens->BlockUi();
    eng::Ref<MissionUiElement> self(this);
    // Pays once, when the first piece lands (or at once when there is no bar to fly to).
    auto claim = [self, mission = currentMissionBase.value(), done = std::make_shared<bool>(false)] {
        if (*done) return;
        *done = true;
        // The lambda holds the mission itself, so the reward is paid even if the row was destroyed
        // during the flight. Payment comes before the row's event, so its listeners see the
        // mission already claimed.
        mission->ClaimRewardMission();
        if (MissionUiElement* row = self.Get()) row->OnMissionClaimed.Invoke(*row);
        if (ScreensManager* s = ScreensManager::InstanceIfCreated()) s->UnBlockUi();
    };
    UniversalScreen* bar = screens ? screens->GetUniversalScreen<UniversalScreen>() : nullptr;
    const DailyMissionSettings* settings = currentMissionBase->MissionSettings();
    // With no bar, or no settings to name a currency, there is nothing to animate and the claim
    // runs before this returns.
    if (!bar || !settings) {
        claim();
        return;
    }
    CurrencyAnimationSpawnInfo spawn;
    const RewardUIElement* reward = rewardUiElement.Get();
    const eng::Image* icon = reward ? reward->rewardImage.Get() : nullptr;
    // The flight starts at the reward icon, or at the row itself when the icon is not set.
    spawn.SpawnPosition = icon ? icon->transform().position() : transform().position();
    // The end of the flight also claims: a flight that lands nothing must not leave the UI blocked.
    bar->PlayCurrencyAnimation(settings->RewardCurrencyInfo.CurrencyType, spawn, claim, claim);
}

void MissionUiElement::OnSkipButtonClick() {
    // A pending video blocks a second start, and a completed mission has nothing left to skip.
    if (!currentMissionBase || currentMissionBase->IsCompleted() || video_.IsPending()) return;
    eng::Ref<MissionUiElement> self(this);
    video_.Start(*this, [self](bool watched) {
        MissionUiElement* row = self.Get();
        // A video not watched to the reward leaves the mission as it was; so does a row that is
        // gone or has no mission by then.
        if (!watched || !row || !row->currentMissionBase) return;
        row->currentMissionBase->SkipMission();
        // Redraws the row directly, without counting on SkipMission to raise the progress event.
        row->Refresh();
    });
}

}  // namespace ink
