#pragma once
// The menu's player-level caption ("LEVEL {0}" with the number of wins). Shown after a new win it
// pulses, changing the number at the pulse's peak, and shakes sideways wave by wave until the
// pulse has ended.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/ui/Text.h"

namespace ink {

class PlayerLevelUiController : public eng::Component {
public:
    ENG_COMPONENT(PlayerLevelUiController)

    eng::Ref<eng::Text> levelText;
    // One wave: out to +amplitude, across to -amplitude and home.
    eng::Curve xMoveCurve = eng::Curve::Smooth({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}});
    eng::Curve scaleCurve = eng::Ease::OutQuad;
    float changeDuration = 0.6f;
    float maxScale = 1.3f;
    float shakeAmplitude = 12.0f;
    float shakeWaveDuration = 0.15f;
    int lastShowedLevel = 0;
    bool isScaleTweenEnded = true;

    void Create();
    void Show();
    void PlayChangeLevel();
    void StartShake();
    void RefreshLevelText();
    virtual void LevelControllerShowed();
};

}  // namespace ink
