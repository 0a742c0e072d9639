/*
 * Runs a row of reward slots filled step by step from a stored progress count. Create draws the
 * present state without animation; RefreshProgress notices a changed count, animates the bar
 * through ApplyNextValue and, when the fill arrives, calls Reached to complete the slot. A full
 * row raises OnProgressReached and may start over from 0. ProgressBarController supplies the
 * drawing, and the result and bonus level classes supply the count from StatisticsManager.
 */
#include "src/ui/results/ProgressController.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "src/core/DelayManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {

// With five steps a plain row is complete at 5, a row with fake progress already at 4, where the
// last slot counts as done too.
bool ProgressController::IsProgressCompleted() const {
    const int p = CurrentProgress();
    return shouldUseFakeProgress ? p + 1 == StepsCount() : p >= StepsCount();
}

// The fill for a count: 3 of 5 gives 0.6. Counts outside the row are clamped, and a row without
// steps gives 0 instead of dividing by zero.
float ProgressController::ShareOf(int progress) const {
    const int n = StepsCount();
    return n > 0 ? static_cast<float>(std::clamp(progress, 0, n)) / static_cast<float>(n) : 0.0f;
}

// With five slots and progress 2, slots 0 and 1 are done and slot 2 is next. With fake progress, 4
// of 5 marks all five done and none as next.
void ProgressController::RefreshProgressElements(int currentProgress) {
    const int n = StepsCount();
    const bool fakeDone = shouldUseFakeProgress && currentProgress + 1 == n;
    for (int i = 0; i < n; ++i) {
        ProgressRewardElementBase* slot = progressRewardElementBases[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        const bool done = i < currentProgress || fakeDone;
        slot->SwitchCompletion(done);
        slot->SwitchNext(!done && i == currentProgress);
    }
}

void ProgressController::Create() {
    if (progressRewardElementBases.empty())
        eng::Log::Error("{} on {} has no reward slots", TypeName(), gameObject().name());
    // A full row left in the statistics is emptied before anything is drawn or remembered, so the
    // row opens at its start.
    if (IsProgressCompleted() && shouldResetProgressAfterComplete) SetCurrentProgress(0);
    lastProgressValue = CurrentProgress();
    RefreshProgressElements(lastProgressValue);
    ApplyProgress();
}

// Call after the stored count may have changed. After a reset, or at a count of 0 or 1, the bar
// and slots are first redrawn at once, which clears the marks of the finished round.
void ProgressController::RefreshProgress() {
    int p = CurrentProgress();
    if (shouldResetAllRewards || p <= 1) {
        shouldResetAllRewards = false;
        ApplyProgress();
        RefreshProgressElements(p);
    }
    p = CurrentProgress();
    if (p == lastProgressValue) return;
    // Remembered before the fill starts, so calling again during the animation with the same count
    // does not complete the slot twice.
    lastProgressValue = p;
    eng::Ref<ProgressController> self(this);
    ApplyNextValue(ShareOf(p), [self, p] {
        if (ProgressController* bar = self.Get()) bar->Reached(p);
    });
}

// Runs when the fill arrives. Progress 3 completes slot 2 and marks slot 3 as next. Zero returns
// at once, which also ends the chain when the reset below calls RefreshProgress.
void ProgressController::Reached(int progress) {
    if (progress == 0) return;
    const int n = StepsCount();
    if (n == 0) return;
    // A step count above the slots pays the last slot.
    const int p = std::clamp(progress, 0, n);
    if (ProgressRewardElementBase* slot = progressRewardElementBases[static_cast<std::size_t>(p - 1)].Get())
        slot->Complete(true);
    if (shouldUseFakeProgress && p + 1 == n)
        if (ProgressRewardElementBase* last = progressRewardElementBases[static_cast<std::size_t>(p)].Get())
            last->SwitchCompletion(true);
    if (p < n)
        if (ProgressRewardElementBase* next = progressRewardElementBases[static_cast<std::size_t>(p)].Get();
            next && !next->IsCompleted())
            next->SwitchNext(true);
    if (!IsProgressCompleted()) return;
    if (!OnProgressReached.empty()) OnProgressReached.Invoke();
    if (!shouldResetProgressAfterComplete) return;
    // Empties the stored count first, then asks for a full redraw. If
    // shouldRefreshProgressAfterComplete is off, the full row stays visible and the redraw waits
    // for the next RefreshProgress.
    SetCurrentProgress(0);
    shouldResetAllRewards = true;
    if (shouldRefreshProgressAfterComplete) RefreshProgress();
}

// Sets the fill directly. A running tween is killed first, as it would go on writing its own
// values over this one.
void ProgressBarController::ApplyProgress() {
    fillTween_.Kill();
    if (eng::Image* bar = resultProgress.Get()) bar->SetFillAmount(ShareOf(CurrentProgress()));
}

// Waits fillDelay, then moves the fill from wherever it stands to the new share and calls back at
// the end. If the bar is gone by then, nothing runs, the callback included.
void ProgressBarController::ApplyNextValue(float nextProgressValue, std::function<void()> applyCallback) {
    eng::Ref<ProgressBarController> self(this);
    auto fill = [self, nextProgressValue, callback = std::move(applyCallback)] {
        ProgressBarController* bar = self.Get();
        if (!bar) return;
        bar->pendingFill_ = 0;
        eng::Image* image = bar->resultProgress.Get();
        if (!image) {
            // A bar without an image still reports its arrival, so the slot is completed even with
            // nothing to animate.
            if (callback) callback();
            return;
        }
        eng::Ref<eng::Image> target(image);
        bar->fillTween_ =
            eng::Tween::To([target] { return target.Get() ? target.Get()->fillAmount() : 0.0f; },
                           [target](float v) {
                               if (auto* i = target.Get()) i->SetFillAmount(v);
                           },
                           nextProgressValue, bar->fillDuration)
                .SetLink(*image)
                .OnComplete(callback);
    };
    if (DelayManager* delays = DelayManager::Instance())
        pendingFill_ = delays->ExecuteInTime(fillDelay, std::move(fill));
    else
        fill();
}

// Cancels both stages of a fill, the waiting delay and the running tween.
void ProgressBarController::OnDestroy() {
    if (DelayManager* delays = DelayManager::InstanceIfCreated()) delays->StopExecuter(pendingFill_);
    fillTween_.Kill();
}

// The count lives in the statistics and not in the bar, so the reset in Reached changes the stored
// value itself.
int ResultProgressController::CurrentProgress() const {
    return StatisticsManager::Instance().CurrentResultProgress();
}
void ResultProgressController::SetCurrentProgress(int value) {
    StatisticsManager::Instance().SetCurrentResultProgress(value);
}

// Same arrangement with a separate count, so the bonus level row and the result row advance
// independently.
int BonusLevelProgressController::CurrentProgress() const {
    return StatisticsManager::Instance().CurrentBonusLevelProgress();
}
void BonusLevelProgressController::SetCurrentProgress(int value) {
    StatisticsManager::Instance().SetCurrentBonusLevelProgress(value);
}

}  // namespace ink
