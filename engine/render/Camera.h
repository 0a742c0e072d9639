#pragma once
// Camera: a view of the scene. It looks along its object's forward (+z) with its up (+y); seen
// through it, screen right is the object's -x (a right-handed world seen from +z-forward).
//
// Screen points are pixels with the origin at the bottom-left of the window, and z is the
// distance in front of the camera in world units. Viewport points are the same with x and y in
// [0, 1] across the camera's rectangle. The conversions need no renderer, so they work headless;
// the window size is the one the input source reports (Input::screenSize) unless SetTargetSize
// gives another.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace eng {

enum class CameraClear {
    Sky,         // the sky gradient of RenderSettings
    SolidColor,  // backgroundColor
    DepthOnly,   // keep what earlier cameras drew, clear depth
    Nothing,
};

class Camera : public Component {
public:
    ENG_COMPONENT(Camera)
    Camera() { WatchInScene(); }

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;           // half the view height in world units
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised x, y, width, height of the window
    float depth = 0.0f;                      // cameras draw from low to high depth
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor = Rgb(0x7EC8F2);
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws objects on layer n

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera at all; null when there is none. Kept until the scene's cameras change.
    static Camera* main();

    void SetTargetSize(std::optional<glm::vec2> size) { targetSize_ = size; }
    glm::vec2 screenSize() const;
    glm::vec4 pixelRect() const;  // x, y, width, height in pixels
    float pixelWidth() const { return pixelRect().z; }
    float pixelHeight() const { return pixelRect().w; }
    float aspect() const;

    glm::mat4 projectionMatrix() const { return projectionMatrixFor(aspect()); }  // OpenGL clip space
    glm::mat4 projectionMatrixFor(float aspect) const;
    glm::mat4 worldToCameraMatrix() const;  // the view matrix (camera space looks down -z)
    glm::mat4 cameraToWorldMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point (perspective), or straight ahead (orthographic).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

private:
    std::optional<glm::vec2> targetSize_;
};

}  // namespace eng
