#pragma once
// SkinRewardPopUp: shows a skin the player was just given (a daily reward day), with its picture.
// Shown with a RewardPopupShowInfo whose Reward is the skin; a show without one logs and closes.
#include <cstdint>
#include <memory>

#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "src/ui/PopupBase.h"

namespace ink {

class SkinRewardPopUp : public PopupBase {
public:
    ENG_COMPONENT(SkinRewardPopUp)

    SkinRewardPopUp() = default;

    eng::Ref<eng::Image> rewardImage;

    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override;
    void SetPopUp(const eng::Sprite& icon);

private:
    eng::Fresh<std::uint64_t> showRound_{0};
};

}  // namespace ink
