#pragma once
// HitFeedback: what the player sees of a weapon hit, on the level's camera rig. Every hit flashes
// a small burst of light where the weapon struck; a hard hit also gives the picture a short shake
// (4 px at the reference height, 0.15 s). It listens to the weapons' hit event while enabled.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace ink {

class CameraFollow;
struct WeaponHit;

class HitFeedback : public eng::Component {
public:
    ENG_COMPONENT(HitFeedback)

    eng::Ref<ink::CameraFollow> cameraFollow;
    float shakeShare = 4.0f / 1920.0f;  // of the picture's height
    float shakeSeconds = 0.15f;
    float flashSeconds = 0.15f;  // real seconds: a flash in slow motion stays as quick
    float flashSize = 0.45f;     // metres across at its widest
    bool reducedMotion = false;  // no shake (the player's reduced-motion switch also stops it)

    int flashesShown() const { return flashes_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnHit(const WeaponHit& hit);

private:
    int flashes_ = 0;
};

// The flash itself: grows fast and shrinks away over its life, then removes itself.
class HitFlash : public eng::Component {
public:
    ENG_COMPONENT(HitFlash)

    float seconds = 0.15f;
    float size = 0.45f;

    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace ink
