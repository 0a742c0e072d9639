#pragma once
// BannerController: the strip behind the banner area. One per game, kept across scene loads; a second
// one destroys itself when it wakes.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "src/core/UnscaledTimer.h"
#include "engine/scene/Fresh.h"

namespace ink {

class BannerController : public eng::Component {
public:
    ENG_COMPONENT(BannerController)
    static constexpr float kCheckSeconds = 10.0f;
    static constexpr float kShowDelay = 1.0f;

    BannerController() = default;
    ~BannerController() override;

    static BannerController* Instance();

    eng::Ref<eng::GameObject> bannerBack;  // authored
    eng::Fresh<bool> bannerEnabled{false};
    bool disable = false;  // authored

    void ShowBanner();
    void HideBanner();
    // Without a ready banner: puts the strip up and shows the banner a second later.
    void TryLoadBanner();
    // Polls TryLoadBanner every 10 real seconds.
    void StartCheckTimer();

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Fresh<std::unique_ptr<UnscaledTimer>> checkTimer_;
    eng::Fresh<std::unique_ptr<UnscaledTimer>> retiredTimer_;
};

}  // namespace ink
