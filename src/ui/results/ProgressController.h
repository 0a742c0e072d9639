#pragma once
// Step progress bars: a row of reward slots along a bar that moves one slot per finished match.
// The step count lives in the statistics store; the bar remembers in lastProgressValue what it
// shows, so a refresh animates only the new step and pays only its slot. With
// shouldUseFakeProgress the last slot counts as reached one step early.
//   bar->Create();           // once, from the hosting screen's Create
//   bar->RefreshProgress();  // each time the hosting screen shows
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "src/core/Event.h"
#include "src/ui/results/ProgressRewardElement.h"

namespace ink {

class ProgressController : public eng::Component {
public:
    Event<> OnProgressReached;
    std::vector<eng::Ref<ProgressRewardElementBase>> progressRewardElementBases;
    bool shouldResetProgressAfterComplete = false;
    bool shouldRefreshProgressAfterComplete = false;
    bool shouldUseFakeProgress = false;
    bool shouldResetAllRewards = false;
    int lastProgressValue = 0;

    virtual int CurrentProgress() const = 0;
    virtual void SetCurrentProgress(int value) = 0;
    virtual void ApplyNextValue(float nextProgressValue, std::function<void()> applyCallback) = 0;
    virtual void ApplyProgress() {}

    int StepsCount() const { return static_cast<int>(progressRewardElementBases.size()); }
    bool IsProgressCompleted() const;
    void Create();
    void RefreshProgress();
    void RefreshProgressElements(int currentProgress);

protected:
    // The bar's share for a step count; 0 for a bar without slots.
    float ShareOf(int progress) const;

private:
    void Reached(int progress);
};

// The bar is an image whose fill grows, after fillDelay, over fillDuration.
class ProgressBarController : public ProgressController {
public:
    eng::Ref<eng::Image> resultProgress;
    float fillDelay = 0.0f;
    float fillDuration = 0.5f;

    void ApplyProgress() override;
    void ApplyNextValue(float nextProgressValue, std::function<void()> applyCallback) override;
    void OnDestroy() override;

private:
    eng::RoutineHandle pendingFill_ = 0;
    eng::Tween fillTween_;
};

// The result screen's bar: pays a reward at every slot.
class ResultProgressController : public ProgressBarController {
public:
    ENG_COMPONENT(ResultProgressController)
    int CurrentProgress() const override;
    void SetCurrentProgress(int value) override;
};

// The menu's bar: tells when the bonus level is due.
class BonusLevelProgressController : public ProgressBarController {
public:
    ENG_COMPONENT(BonusLevelProgressController)
    int CurrentProgress() const override;
    void SetCurrentProgress(int value) override;
};

}  // namespace ink
