#include "src/fighters/CameraFollow.h"

#include <algorithm>

#include "engine/render/ViewMath.h"
#include "engine/scene/GameObject.h"
#include "src/game/GameManager.h"

namespace ink {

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
    eng::GameObject* t = target.Get();
    // An object destroyed this frame is already gone for the camera.
    if (!t || t->destroyed() || isCameraPath) return;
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
    SetSettings(targetPosition, menuPositionOffsets, menuRotationOffsets, 1.0f, 1.0f, true);
}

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

}  // namespace ink
