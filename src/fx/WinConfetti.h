#pragma once
// Win confetti: each time its object is switched on (the game manager's winParticles after a win) it
// moves in front of the main camera, plays every particle system under it and switches itself off
// when they are done, so the next win plays it again. Real time, because the result follows slow
// motion.
#include "engine/scene/Component.h"

namespace ink {

class WinConfetti : public eng::Component {
public:
    ENG_COMPONENT(WinConfetti)

    float distance = 4.0f;  // in front of the camera
    float height = 1.6f;    // above the view's centre, so it rains over the fighters
    float showTime = 3.5f;  // real seconds until the object switches itself off

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace ink
