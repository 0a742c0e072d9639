#pragma once
// WalkHint: the tutorial's "HOLD TO WALK" — a pulsing arrow over the forward walking area, shown
// after a new player's grade until the first step forward. Teaching by doing: it goes away as soon
// as the player holds the area.
#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "src/core/IEventHandler.h"

namespace ink {

class WalkHint : public eng::Component, public IEventHandler {
public:
    ENG_COMPONENT(WalkHint)

    float pulseAmount = 0.1f;  // of its size
    float pulsesPerSecond = 1.5f;

    // Shows it (with its first pulse) or hides it.
    void Show(bool show);
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnEvent(const std::string& eventKey, const EventParams& pars) override;

private:
    eng::Fresh<float> age_{0.0f};
    eng::Fresh<bool> subscribed_{false};
};

}  // namespace ink
