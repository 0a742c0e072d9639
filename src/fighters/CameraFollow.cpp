/*
 * Drives the camera rig after the frame's other updates. A game state change selects the offsets,
 * and LateUpdate then either eases the rig towards the target plus those offsets or, in a match
 * with two live targets, has FrameBoth steer it to the pose FramePose computes. Shake is laid on
 * top: LateUpdate takes the last offset off before moving and ApplyShake adds a fresh one
 * afterwards, so following and framing work from an unshaken position.
 */
#include "src/fighters/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ViewMath.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/game/GameManager.h"

namespace ink {

// The offsets in use are copies made by OnGameStateChanged, so new position and rotation offsets
// reach the plain follow at the next state change. The speeds and framing count from the next
// LateUpdate.
void CameraFollow::ApplySettings(const CameraSettings& s) {
    menuPositionOffsets = s.menuPositionOffsets;
    gamePositionOffsets = s.gamePositionOffsets;
    resultPositionOffsets = s.resultPositionOffsets;
    shopPositionOffsets = s.shopPositionOffsets;
    menuRotationOffsets = s.menuRotationOffsets;
    gameRotationOffsets = s.gameRotationOffsets;
    resultRotationOffsets = s.resultRotationOffsets;
    shopRotationOffsets = s.shopRotationOffsets;
    cameraFollowSpeed = s.cameraFollowSpeed;
    cameraLookSpeed = s.cameraLookSpeed;
    framing = s.framing;
}

void CameraFollow::Awake() {
    if (auto* fire = fireRoot.Get()) fire->SetActive(false);
}

void CameraFollow::OnEnable() {
    GameManager::GameStateChangedEvent().Subscribe(
        this, [this](GameStates oldState, GameStates newState) { OnGameStateChanged(oldState, newState); });
}

void CameraFollow::OnDisable() {
    GameManager::GameStateChangedEvent().Unsubscribe(this);
}

void CameraFollow::LateUpdate() {
    transform().SetPosition(transform().position() - shakeOffset_);
    shakeOffset_ = glm::vec3(0.0f);
    // The destructor runs on every way out of this function, so a shake also plays while there is
    // no target or the camera is on a path.
    struct AfterFollow {
        CameraFollow& rig;
        ~AfterFollow() { rig.ApplyShake(); }
    } shakeAfter{*this};
    eng::GameObject* t = target.Get();
    // An object destroyed this frame is already gone for the camera.
    if (!t || t->destroyed() || isCameraPath) return;
    if (IsFramingBoth()) {
        FrameBoth(*t, *secondTarget.Get());
        return;
    }
    // Forgets the spring's speed, so the next two-target framing starts from rest.
    framingVelocity_ = glm::vec3(0.0f);
    SetSettings(t->transform().position(), currentOffset, currentRotationOffset, cameraFollowSpeed,
                cameraLookSpeed, IsFollowPosition);
}

void CameraFollow::OnGameStateChanged(GameStates, GameStates newState) {
    gameState = newState;
    switch (newState) {
        case GameStates::Menu:
            currentOffset = menuPositionOffsets;
            currentRotationOffset = menuRotationOffsets;
            break;
        case GameStates::Match:
            currentOffset = gamePositionOffsets;
            currentRotationOffset = gameRotationOffsets;
            break;
        case GameStates::GameOver:
            currentOffset = resultPositionOffsets;
            currentRotationOffset = resultRotationOffsets;
            break;
        case GameStates::Shop:
            currentOffset = shopPositionOffsets;
            currentRotationOffset = shopRotationOffsets;
            break;
        default:
            break;  // any other state keeps the offsets it had
    }
}

void CameraFollow::UpdateTarget(eng::Transform* newTarget) {
    target = newTarget ? &newTarget->gameObject() : nullptr;
}

void CameraFollow::SetMenuSettings(glm::vec3 targetPosition) {
    // Speeds of 1 close the whole gap, so the rig takes the menu pose in one call.
    SetSettings(targetPosition, menuPositionOffsets, menuRotationOffsets, 1.0f, 1.0f, true);
}

// followSpeed is the share of the remaining gap closed per call: from 0 towards 10 at 0.1, the rig
// goes to 1, then 1.9. rotationOffset is not an angle; it shifts the point looked at.
void CameraFollow::SetSettings(glm::vec3 targetPosition, glm::vec3 positionOffset, glm::vec3 rotationOffset,
                               float followSpeed, float lookSpeed, bool setPosition) {
    eng::Transform& rig = transform();
    const glm::vec3 lookPoint = targetPosition + rotationOffset;
    glm::vec3 position = rig.position();
    if (setPosition) {
        const float f = std::clamp(followSpeed, 0.0f, 1.0f);
        position += (targetPosition + positionOffset - position) * f;
        rig.SetPosition(position);
    }
    // Looking at a point the camera stands on has no direction: keep the current rotation.
    const glm::vec3 toLook = lookPoint - position;
    if (glm::dot(toLook, toLook) < 1e-10f) return;
    const glm::quat goal = eng::LookRotation(toLook, glm::vec3(0, 1, 0));
    rig.SetRotation(eng::Nlerp(rig.rotation(), goal, lookSpeed));
}

void CameraFollow::Shake(float share, float seconds) {
    if (!(share > 0.0f) || !(seconds > 0.0f)) return;
    // A weaker shake does not soften one still running: 0.02 during 0.05 keeps 0.05, though the
    // time restarts. Once a shake has ended, its strength no longer counts.
    shakeShare_ = std::max(share, shakeLeft_ > 0.0f ? shakeShare_ : 0.0f);
    shakeSeconds_ = seconds;
    shakeLeft_ = seconds;
}

void CameraFollow::ApplyShake() {
    if (shakeLeft_ <= 0.0f) return;
    // Unscaled time keeps the shake at full pace in slow motion. The last step may pass zero, so
    // the fade is clamped and that offset is nil.
    shakeLeft_ -= eng::Time::unscaledDeltaTime();
    const float fade = std::max(shakeLeft_, 0.0f) / shakeSeconds_;
    // A picture share at the distance of what it looks at: the view's height there is
    // 2 tan(fov / 2) times the distance.
    const eng::Camera* camera = cam.Get();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    const float distance = IsFramingBoth() ? glm::distance(transform().position(),
                                                           0.5f * (target.Get()->transform().position() +
                                                                   secondTarget.Get()->transform().position()))
                                           : 10.0f;
    // At 60 degrees and distance 10 the view is about 11.5 high, so a share of 0.02 starts at
    // about 0.23 units.
    const float height = 2.0f * std::tan(glm::radians(fov) * 0.5f) * distance;
    // Two quick swings a tenth of a second apart, sideways and up, fading out.
    const float phase = (shakeSeconds_ - shakeLeft_) * 2.0f * 3.14159265f * 20.0f;
    const float amount = shakeShare_ * height * fade;
    shakeOffset_ = transform().right() * (amount * std::sin(phase)) + transform().up() * (0.5f * amount * std::cos(phase));
    transform().SetPosition(transform().position() + shakeOffset_);
}

bool CameraFollow::IsFramingBoth() const {
    const eng::GameObject* first = target.Get();
    const eng::GameObject* second = secondTarget.Get();
    return gameState == GameStates::Match && IsFollowPosition && first && !first->destroyed() && second &&
           !second->destroyed();
}

// Projects a world point to the picture: x and y run from 0 to 1 across the view, and z is the
// depth. At 90 degrees, a point 10 ahead and 5 up lands at y = 0.75.
glm::vec3 CameraFollow::ViewportOf(glm::vec3 p, glm::vec3 position, glm::quat rotation, float fieldOfView,
                                   float aspect) {
    const glm::vec3 q = glm::inverse(rotation) * (p - position);
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Keeps the division finite for points level with or behind the camera; the returned z stays
    // unclamped so that fits can reject them.
    const float depth = std::max(q.z, 1e-4f);
    // Screen right is the camera's -x.
    return {0.5f - 0.5f * q.x / (depth * tanV * aspect), 0.5f + 0.5f * q.y / (depth * tanV), q.z};
}

CameraFollow::Pose CameraFollow::FramePose(glm::vec3 a, glm::vec3 b, glm::vec3 direction,
                                           const FightFraming& f, float fieldOfView, float aspect) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 back = glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec3(-1, 0, 0);
    const glm::vec3 middle = 0.5f * (a + b);
    // Tilted down so that the middle sits at middleHeight rather than the centre.
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At 90 degrees and a middleHeight of 0.75 this is atan(0.5), about 26.6 degrees down, which
    // lifts the middle to 0.75 of the picture.
    const float tilt = std::atan((f.middleHeight - 0.5f) * 2.0f * tanV);
    const glm::vec3 ahead = -back;
    glm::vec3 flatUp = up - glm::dot(up, ahead) * ahead;
    // Looking straight up or down leaves no upward part to normalise, so +z stands in.
    flatUp = glm::length(flatUp) > 1e-4f ? glm::normalize(flatUp) : glm::vec3(0, 0, 1);
    const glm::vec3 forward = ahead * std::cos(tilt) - flatUp * std::sin(tilt);
    const glm::quat rotation = eng::LookRotation(forward, up);

    const glm::vec3 points[] = {a + up * f.headRise, a - up * f.feetDrop, b + up * f.headRise,
                                b - up * f.feetDrop};
    // The margin on each side: a widthShare of 0.8 leaves 0.1, so x must lie between 0.1 and 0.9.
    const float side = 0.5f * (1.0f - f.widthShare);
    auto fits = [&](float distance) {
        const glm::vec3 position = middle + back * distance;
        for (const glm::vec3& p : points) {
            const glm::vec3 v = ViewportOf(p, position, rotation, fieldOfView, aspect);
            if (v.z <= 0.3f || v.x < side || v.x > 1.0f - side) return false;
            if (v.y < f.lowestFeet - 1e-3f || v.y > f.highestHead + 1e-3f) return false;
        }
        return true;
    };
    // Stays at the maximum when even that distance does not fit every point.
    float distance = f.maxDistance;
    if (fits(f.minDistance)) {
        distance = f.minDistance;
    } else if (fits(f.maxDistance)) {
        // Farther only ever fits better: halve the gap between the last misfit and the last fit.
        float lo = f.minDistance, hi = f.maxDistance;
        // hi holds a distance that fits throughout, so the result does too. 24 halvings shrink a
        // gap of 20 to about a millionth.
        for (int i = 0; i < 24; ++i) {
            const float mid = 0.5f * (lo + hi);
            (fits(mid) ? hi : lo) = mid;
        }
        distance = hi;
    }
    return {middle + back * distance, rotation, distance};
}

void CameraFollow::FrameBoth(eng::GameObject& first, eng::GameObject& second) {
    eng::Transform& rig = transform();
    const eng::Camera* camera = cam.Get();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    const float aspect = camera ? camera->aspect() : 9.0f / 16.0f;
    // gamePositionOffsets gives only the direction here; the distance comes from the fit.
    const Pose goal = FramePose(first.transform().position(), second.transform().position(), gamePositionOffsets,
                                framing, fov, aspect);
    // Real time: a slow-motion knockout must not leave the picture behind. A critically damped
    // spring starts and stops gently, so a sudden new goal (a knock, the switch from the drawing
    // view) never jolts the picture.
    const float dt = eng::Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    // A smoothTime of 0.5 gives omega 4; at 60 frames a second x is about 0.067 and decay about
    // 0.936, so the rotation closes some 6 percent of its gap per frame.
    const float omega = 2.0f / framing.smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive x, so a long frame starting
    // from rest does not carry the rig past its goal.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 gap = rig.position() - goal.position;
    // Uses the velocity from before this step, so it must be computed before framingVelocity_ is
    // overwritten.
    const glm::vec3 temp = (framingVelocity_ + omega * gap) * dt;
    framingVelocity_ = (framingVelocity_ - omega * temp) * decay;
    rig.SetPosition(goal.position + (gap + temp) * decay);
    rig.SetRotation(eng::Nlerp(rig.rotation(), goal.rotation, 1.0f - decay));
}

}  // namespace ink
