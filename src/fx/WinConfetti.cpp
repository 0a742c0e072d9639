/*
 * Places the object relative to the camera, restarts the particles below it and switches the
 * object off after a countdown.
 */
#include "src/fx/WinConfetti.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace ink {

void WinConfetti::OnEnable() {
    elapsed_ = 0.0f;
    if (eng::Camera* camera = eng::Camera::main()) {
        const eng::Transform& view = camera->transform();
        // The offset uses the view's own up: by default 4 ahead and 1.6 above its axis, tilting
        // with the camera.
        transform().SetPositionAndRotation(view.position() + view.forward() * distance +
                                               view.rotation() * glm::vec3(0.0f, 1.0f, 0.0f) * height,
                                           view.rotation());
    }
    for (auto* system : gameObject().GetComponentsInChildren<eng::ParticleSystem>(true)) {
        system->Clear(false);
        system->Play(false);
    }
}

void WinConfetti::Update() {
    elapsed_ += eng::Time::unscaledDeltaTime();
    if (elapsed_ >= showTime) gameObject().SetActive(false);
}

}  // namespace ink
