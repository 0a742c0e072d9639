#pragma once
// RewardPopUp: presents one reward (a currency, a chest's content, a level-up reward, a progress
// skin) on the choose-reward panel made for its type, and closes when that panel reports a claim.
// Shown as a popup with a RewardPopupShowInfo:
//
//   auto info = std::make_shared<RewardPopupShowInfo>();
//   info->Reward = reward;
//   info->Place = RewardPlaces::LevelUp;
//   ScreensManager::Instance()->ShowPopup<RewardPopUp>(info);
//
// A popup shown without a reward, or with a reward no panel is made for, says so in the log and
// closes itself on the next frame instead of staying up with nothing to press.
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/Event.h"
#include "src/economy/Reward.h"
#include "src/economy/RewardType.h"
#include "src/ui/PopupBase.h"
#include "src/ui/results/ChooseRewardPanelBase.h"
#include "src/ui/results/RewardPlaces.h"
#include "src/ui/results/RewardPopupShowInfo.h"
#include "engine/scene/Fresh.h"

namespace ink {

struct RewardPanelInfo {
    eng::Ref<ChooseRewardPanelBase> ChooseRewardPanel;
    ink::RewardType RewardType = ink::RewardType::Default;
};

class RewardPopUp : public PopupBase {
public:
    ENG_COMPONENT(RewardPopUp)

    RewardPopUp() = default;

    Event<> OnHided;

    eng::Ref<eng::Text> headerText;
    eng::Ref<eng::Image> rewardIcon;
    std::vector<eng::Ref<eng::Text>> rewardTexts;  // every place that shows the reward's text
    std::vector<eng::Ref<eng::Text>> skipTexts;    // every place that shows the decline caption
    std::vector<RewardPanelInfo> rewardPanelInfos;
    float fillSkinTime = 0.6f;                                  // seconds the skin progress bar takes to fill
    std::vector<eng::Ref<eng::GameObject>> skinObjects;         // shown while a skin fills
    std::vector<eng::Ref<eng::GameObject>> skinDisableObjects;  // shown otherwise
    eng::Ref<eng::Image> skinProgressBar;

    eng::Fresh<std::shared_ptr<Reward>> currentReward;
    eng::Fresh<RewardPlaces> currentPlace{RewardPlaces::Reward};
    eng::Fresh<const RewardPanelInfo*> currentRewardPanelInfo{nullptr};
    eng::Fresh<std::shared_ptr<RewardPopupShowInfo>> showInfo;
    eng::Fresh<float> closeDelayTime{-1.0f};

    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void SetPopUp(std::shared_ptr<Reward> reward, RewardPlaces place);
    void SetValues(const eng::Sprite& icon, const std::string& header, const std::string& buttonText,
                   const std::string& rewardText);
    void SetRewardText(const std::string& text);
    void SetSkipTexts(const std::string& text);
    void SwitchSkinObjectsVisibility(bool isActive);
    void PlaySkinProgressChange(int startValue);
    void CurrentChooseRewardPanelOnOnRewardClaimed(bool isSpecial);

    ChooseRewardPanelBase* CurrentPanel() const;

private:
    void CloseSoon(const std::string& why);
    void Unsubscribe();

    eng::Fresh<eng::Ref<ChooseRewardPanelBase>> subscribedPanel_;
    Event<bool>::Id claimSubscription_ = 0;
    eng::Fresh<eng::Tween> skinTween_;
    eng::Fresh<eng::RoutineHandle> closeRoutine_{0};
    eng::Fresh<std::uint64_t> showRound_{0};  // a delayed close of an earlier show does nothing
};

}  // namespace ink
