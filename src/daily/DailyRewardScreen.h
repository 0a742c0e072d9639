#pragma once
// DailyRewardScreen: the popup that lays out the whole daily sequence, today's reward pulsing, with
// one claim button. A currency reward flies to the currency bar and is booked when its first piece
// lands; any other reward is booked on the press. The rules live in DailyRewardManager.
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Fresh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "src/daily/DailyRewardDataSO.h"
#include "src/daily/DailyRewardElement.h"
#include "src/ui/PopupBase.h"

namespace ink {

class DailyRewardScreen : public PopupBase {
public:
    ENG_COMPONENT(DailyRewardScreen)

    DailyRewardScreen() = default;

    eng::Ref<eng::Button> claimButton;
    eng::Sprite elementActiveSprite;
    eng::Sprite elementInactiveSprite;
    eng::Color elementActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color elementInactiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<eng::Ref<DailyRewardElement>> rewardElements;
    DailyRewardData dailyRewardData;
    float pulseScale = 0.06f;  // today's element breathes by this much
    float pulseSpeed = 1.4f;   // breaths per second

    const eng::Sprite& ElementActiveSprite() const { return elementActiveSprite; }
    const eng::Sprite& ElementInactiveSprite() const { return elementInactiveSprite; }

    void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void Update() override;
    void OnClaimButtonDown();
    // Whether a claim is under way (the coins are flying).
    bool IsClaiming() const { return claiming_; }

private:
    eng::Fresh<eng::ListenerId> claimListener_{0};
    eng::Fresh<bool> claiming_{false};
    float pulseTime_ = 0.0f;
};

}  // namespace ink
