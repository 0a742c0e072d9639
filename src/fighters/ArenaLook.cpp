#include "src/fighters/ArenaLook.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace ink {

void ArenaLook::Apply() const {
    eng::RenderSettings& settings = eng::RenderSettings::Get();
    settings.skyTop = look.skyTop;
    settings.skyBottom = look.skyBottom;
    // The ambient from above takes the sky's colour, so the fighters' tops pick up the location.
    settings.ambientSky = look.skyBottom;
    settings.ambientIntensity = look.ambientIntensity;
    if (eng::DirectionalLight* sun = eng::DirectionalLight::Find()) {
        sun->color = look.lightColor;
        sun->intensity = look.lightIntensity;
    }
}

void ArenaLook::OnEnable() {
    Apply();
}

void ArenaLook::LateUpdate() {
    // Fighters come and go with revives, so their shadows are found again every frame (two of them).
    const eng::Transform& root = transform();
    const glm::vec3 a = root.TransformPoint({groundMin.x, groundHeight, groundMin.y});
    const glm::vec3 b = root.TransformPoint({groundMax.x, groundHeight, groundMax.y});
    for (eng::BlobShadow* shadow : gameObject().GetComponentsInChildren<eng::BlobShadow>()) {
        shadow->groundHeight = a.y;
        shadow->groundMin = {std::min(a.x, b.x), std::min(a.z, b.z)};
        shadow->groundMax = {std::max(a.x, b.x), std::max(a.z, b.z)};
    }
}

}  // namespace ink
