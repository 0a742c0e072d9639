#pragma once
// CameraFollow: the level's camera rig. Every late tick it eases its own transform towards the
// target plus the current state's position offset (a fixed fraction per tick, so the chase is
// quicker at higher frame rates) and turns to look at the target plus the state's look offset.
// The level camera is this object or a child of it; other components face `cam`.
// With a second target during a match it frames both fighters instead: it looks at their middle
// from the game offset's direction and stands back just far enough (within limits) that both fit
// the middle of the picture, easing there in real time so slow motion does not lose them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "src/fighters/CameraSettings.h"
#include "src/game/GameStates.h"

namespace ink {

class CameraFollow : public eng::Component {
public:
    ENG_COMPONENT(CameraFollow)

    eng::Ref<eng::GameObject> target;  // the followed object; none: the camera stands still
    eng::Ref<eng::Camera> cam;
    glm::vec3 menuPositionOffsets{0.0f};
    glm::vec3 gamePositionOffsets{0.0f};
    glm::vec3 resultPositionOffsets{0.0f};
    glm::vec3 shopPositionOffsets{0.0f};
    glm::vec3 menuRotationOffsets{0.0f};
    glm::vec3 gameRotationOffsets{0.0f};
    glm::vec3 resultRotationOffsets{0.0f};
    glm::vec3 shopRotationOffsets{0.0f};
    float cameraFollowSpeed = 0.1f;
    float cameraLookSpeed = 0.1f;
    eng::Ref<eng::GameObject> fireRoot;  // the perfect-drawing fire effect
    glm::vec3 currentOffset{0.0f};
    glm::vec3 currentRotationOffset{0.0f};
    GameStates gameState = GameStates::Menu;
    bool isCameraPath = false;  // while set, following is suspended
    bool IsFollowPosition = true;
    eng::Ref<eng::GameObject> secondTarget;  // the other fighter, framed with target in a match
    FightFraming framing;

    // True while the rig frames two fighters.
    bool IsFramingBoth() const;
    // The viewport point of p seen from a pose (x and y in [0, 1] inside the picture; z the depth).
    static glm::vec3 ViewportOf(glm::vec3 p, glm::vec3 position, glm::quat rotation, float fieldOfView,
                                float aspect);
    // The pose that frames both points by the framing rules: where the camera stands and how it
    // turns. Pure, for tests and the edge marker's forecast.
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float distance = 0.0f;
    };
    // A short shake: the picture jolts by up to `share` of its height and settles within `seconds`
    // of real time. Offsets are undone before the next follow step, so the chase never sees them.
    void Shake(float share, float seconds);
    bool IsShaking() const { return shakeLeft_ > 0.0f; }
    static Pose FramePose(glm::vec3 a, glm::vec3 b, glm::vec3 direction, const FightFraming& framing,
                          float fieldOfView, float aspect);

    eng::Camera* Cam() const { return cam.Get(); }
    eng::GameObject* FireRoot() const { return fireRoot.Get(); }

    // Copies the authored offsets and factors.
    void ApplySettings(const CameraSettings& settings);

    void Awake() override;
    void OnEnable() override;  // listens to the game manager's state changes
    void OnDisable() override;
    void LateUpdate() override;

    // Subscribed to the game manager's state change: picks the offsets of the new state.
    void OnGameStateChanged(GameStates oldState, GameStates newState);
    void UpdateTarget(eng::GameObject* newTarget) { target = newTarget; }
    void UpdateTarget(eng::Transform* newTarget);
    // Puts the camera at once in its menu pose around a point.
    void SetMenuSettings(glm::vec3 targetPosition);
    // One easing step towards the pose around targetPosition.
    void SetSettings(glm::vec3 targetPosition, glm::vec3 positionOffset, glm::vec3 rotationOffset,
                     float followSpeed, float lookSpeed, bool setPosition);

private:
    void FrameBoth(eng::GameObject& first, eng::GameObject& second);

    void ApplyShake();
    glm::vec3 framingVelocity_{0.0f};
    glm::vec3 shakeOffset_{0.0f};  // in the picture now, taken out before the next step
    float shakeShare_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;  // the spring's speed, so a new goal is met without a jolt
};

}  // namespace ink
