#include "src/fighters/ArenaLook.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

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
    // Fighters come and go with revives; their shadows are found again when the scene reports a
    // shadow added, removed, moved or switched.
    const std::uint64_t epoch = gameObject().scene().watchedEpoch();
    if (shadowsEpoch_ != epoch) {
        shadowsEpoch_ = epoch;
        const auto found = gameObject().GetComponentsInChildren<eng::BlobShadow>();
        shadows_.assign(found.begin(), found.end());
    }
    const eng::Transform& root = transform();
    const glm::vec3 a = root.TransformPoint({groundMin.x, groundHeight, groundMin.y});
    const glm::vec3 b = root.TransformPoint({groundMax.x, groundHeight, groundMax.y});
    for (eng::BlobShadow* shadow : shadows_) {
        shadow->groundHeight = a.y;
        shadow->groundMin = {std::min(a.x, b.x), std::min(a.z, b.z)};
        shadow->groundMax = {std::max(a.x, b.x), std::max(a.z, b.z)};
    }
}

}  // namespace ink
