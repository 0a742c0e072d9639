#include "src/skins/SkinRewardPopUp.h"

#include "engine/log/Log.h"
#include "src/core/DelayManager.h"
#include "src/skins/SkinReward.h"
#include "src/ui/results/RewardPopupShowInfo.h"

namespace ink {

void SkinRewardPopUp::Initialize(std::shared_ptr<ScreenBaseShowInfo> data) {
    PopupBase::Initialize(data);
    ++showRound_;  // a close pending from an earlier show does nothing
    const auto* info = dynamic_cast<const RewardPopupShowInfo*>(data.get());
    const auto* skin = info ? dynamic_cast<const SkinReward*>(info->Reward.get()) : nullptr;
    if (!skin) {
        // Nothing to show: an empty picture would read as a broken reward.
        eng::Log::Error("SkinRewardPopUp was shown without a skin; it closes again");
        SetPopUp(eng::Sprite{});
        eng::Ref<SkinRewardPopUp> self(this);
        const std::uint64_t round = showRound_;
        DelayManager::Instance()->ExecuteInOneFrame([self, round] {
            if (SkinRewardPopUp* popup = self.Get(); popup && popup->showRound_ == round) popup->ClosePopup();
        });
        return;
    }
    SetPopUp(skin->Icon());
}

void SkinRewardPopUp::SetPopUp(const eng::Sprite& icon) {
    if (eng::Image* image = rewardImage.Get()) image->SetSprite(icon);
}

}  // namespace ink
