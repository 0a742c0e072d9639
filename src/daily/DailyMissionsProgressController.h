#pragma once
// The missions screen's bar over the missions claimed today; its value is the stored claim count.
#include "src/ui/results/ProgressController.h"

namespace ink {

class DailyMissionsProgressController : public ProgressBarController {
public:
    ENG_COMPONENT(DailyMissionsProgressController)

    int CurrentProgress() const override;
    void SetCurrentProgress(int value) override;
    // Moves at once: the claim has already flown.
    void ApplyNextValue(float nextProgressValue, std::function<void()> applyCallback) override;
};

}  // namespace ink
