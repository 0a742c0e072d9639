#pragma once
// One row of the missions screen: the mission's text, its progress bar and count, the reward, and
// either the skip-by-video button (while running) or the claim button (once done).
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/Event.h"
#include "src/ui/results/RewardUIElement.h"
#include "src/ui/results/RewardedVideoRequest.h"

namespace ink {

class DailyMissionBase;

class MissionUiElement : public eng::Component {
public:
    ENG_COMPONENT(MissionUiElement)

    Event<MissionUiElement&> OnMissionClaimed;

    eng::Ref<eng::Text> missionTargetText;
    eng::Ref<eng::Text> missionProgressText;
    eng::Ref<eng::Image> missionProgressBar;
    eng::Ref<eng::Button> claimButton;
    eng::Ref<eng::Button> skipButton;
    eng::Ref<RewardUIElement> rewardUiElement;
    eng::Ref<RewardUIElement> hidedRewardUiElement;
    std::vector<eng::Ref<eng::GameObject>> inProgressObjects;
    std::vector<eng::Ref<eng::GameObject>> claimObjects;

    // The mission shown; it stays alive with the row even after the manager lets it go.
    eng::Fresh<std::shared_ptr<DailyMissionBase>> currentMissionBase;

    void Create(std::shared_ptr<DailyMissionBase> missionBase);
    void Refresh();
    void OnClaimButtonClick();
    void OnSkipButtonClick();
    bool IsClaiming() const { return claiming_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen();
    void StopListening();
    void StopFollowingMission();

    eng::Fresh<eng::ListenerId> claimListener_{0};
    eng::Fresh<eng::ListenerId> skipListener_{0};
    eng::Fresh<std::uint64_t> progressSubscription_{0};
    eng::Fresh<bool> claiming_{false};
    eng::Fresh<RewardedVideoRequest> video_;
};

}  // namespace ink
