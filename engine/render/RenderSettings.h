#pragma once
// Scene-wide lighting and sky. Reset to these defaults when an engine shuts down.
#include "engine/render/Color.h"

namespace eng {

struct RenderSettings {
    // Hemisphere ambient: surfaces facing up get ambientSky, facing down ambientGround.
    Color ambientSky = Rgb(0xBFD9EE);
    Color ambientGround = Rgb(0x8A7F73);
    float ambientIntensity = 0.45f;
    // The gradient cameras with CameraClear::Sky draw behind everything.
    Color skyTop = Rgb(0x7EC8F2);
    Color skyBottom = Rgb(0xCDEBFA);
    // Light used when the scene has no DirectionalLight.
    glm::vec3 defaultLightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.55f));

    static RenderSettings& Get();
    static void Reset();
};

}  // namespace eng
