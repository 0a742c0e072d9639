/*
 * Picks the scene's main camera and converts points between world, viewport and screen space.
 * Screen conversions go through viewport space, where pixelRect supplies the rectangle and aspect.
 * The view and projection matrices serve the way in; the way back is worked out directly from the
 * field of view or orthographic size, so the two directions must be changed together.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"

namespace eng {

namespace {
// The first tagged camera ends the scan at once; the first untagged one is only remembered, since
// a tagged one may still follow.
Camera* FindMain(const Scene& scene) {
    Camera* fallback = nullptr;
    for (const auto& object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        for (auto* cam : object->GetComponents<Camera>()) {
            if (!cam->enabled()) continue;
            if (object->CompareTag("MainCamera")) return cam;
            if (!fallback) fallback = cam;
        }
    }
    return fallback;
}
}  // namespace

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    // Asked many times a frame; a scan of every object each time cost an eighth of a match frame.
    struct Cached {
        const Scene* scene = nullptr;
        std::uint64_t epoch = 0;
        Camera* camera = nullptr;
    };
    thread_local Cached cached;
    const Scene& scene = Engine::Get().scene();
    // A null result is kept too, so a scene without a camera is not scanned on every call. The
    // scene's address is compared as well as its epoch, because two scenes can have equal epochs.
    if (cached.scene != &scene || cached.epoch != scene.watchedEpoch())
        cached = {&scene, scene.watchedEpoch(), FindMain(scene)};
    return cached.camera;
}

glm::vec2 Camera::screenSize() const {
    glm::vec2 s = targetSize_ ? *targetSize_ : Input::screenSize();
    // At least one pixel each way, so a window of size zero cannot lead to a division by zero in
    // aspect.
    return glm::max(s, glm::vec2(1.0f));
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 s = screenSize();
    return {rect.x * s.x, rect.y * s.y, std::max(1.0f, rect.z * s.x), std::max(1.0f, rect.w * s.y)};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.z / r.w;
}

glm::mat4 Camera::projectionMatrixFor(float aspect) const {
    // Near stays above zero and far at least 0.001 beyond it, since the depth terms divide by
    // near-to-far distances.
    const float n = std::max(1e-4f, nearClipPlane);
    const float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, n, f);
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    // Camera space looks down -z with x to the right: turn the object's frame half a turn about y.
    const glm::mat4 m =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The columns negate x and z together, which is a rotation and not a mirror, so handedness is
    // kept.
    return m * glm::mat4(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, -1, 0),
                         glm::vec4(0, 0, 0, 1));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * eye;
    float w = clip.w;
    // A point in the camera's own plane has w near 0; the smallest allowed w keeps its sign.
    // Behind a perspective camera w is negative, so x and y come out mirrored and callers must
    // look at the sign of z.
    if (std::abs(w) < 1e-9f) w = w < 0 ? -1e-9f : 1e-9f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    const float d = viewport.z;
    glm::vec3 eye;
    if (orthographic) {
        eye = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, -d};
    } else {
        // Half the view's height at distance d is d times this: at 60 degrees and d = 10 about
        // 5.77.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        eye = {ndc.x * d * t * aspect(), ndc.y * d * t, -d};
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(eye, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    if (orthographic) return {nearPoint, glm::normalize(transform().forward())};
    // Two points one unit of depth apart on the same viewport spot give the perspective direction.
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

}  // namespace eng
