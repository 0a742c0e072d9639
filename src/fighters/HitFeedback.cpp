/*
 * Spawns a brief flash at each reported weapon hit and has the camera shake for a hard one.
 * HitFeedback listens between OnEnable and OnDisable. Each flash is an object of its own, whose
 * HitFlash scales it and then destroys it, while the mesh and material are shared by all flashes.
 */
#include "src/fighters/HitFeedback.h"

#include <algorithm>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "src/drawing/MatchContext.h"
#include "src/fighters/CameraFollow.h"
#include "src/game/Accessibility.h"

namespace ink {

namespace {
const std::shared_ptr<eng::Mesh>& FlashMesh() {
    // Built on the first hit and kept, so later hits reuse it.
    static const std::shared_ptr<eng::Mesh> mesh = eng::MakeSphereMesh(0.5f, 12, 8);
    return mesh;
}
const std::shared_ptr<eng::Material>& FlashMaterial() {
    static const std::shared_ptr<eng::Material> material = [] {
        auto m = eng::Material::Create("HitFlash", eng::Rgb(0xFFF3C4), eng::Shading::Unlit);
        m->SetBlend(eng::BlendMode::Additive);
        return m;
    }();
    return material;
}
}  // namespace

void HitFeedback::OnEnable() {
    MatchContext::OnWeaponHit().Subscribe(this, [this](const WeaponHit& hit) { OnHit(hit); });
}

void HitFeedback::OnDisable() {
    // The handler captures this, so it must not stay subscribed after disabling.
    MatchContext::OnWeaponHit().Unsubscribe(this);
}

void HitFeedback::OnHit(const WeaponHit& hit) {
    eng::GameObject* flash = gameObject().scene().CreateObject("HitFlash");
    flash->transform().SetPosition(hit.point);
    // Starts at zero so that no full-size sphere shows before HitFlash first sets the scale.
    flash->transform().SetLocalScale(glm::vec3(0.0f));
    auto* renderer = flash->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(FlashMesh());
    renderer->SetSharedMaterial(FlashMaterial());
    auto* life = flash->AddComponent<HitFlash>();
    life->seconds = flashSeconds;
    life->size = flashSize * (hit.hard ? 1.4f : 1.0f);
    ++flashes_;
    // Either reduced-motion switch stops only the shake; the flash still appears.
    if (hit.hard && !reducedMotion && !Accessibility::IsReducedMotion())
        if (auto* camera = cameraFollow.Get()) camera->Shake(shakeShare, shakeSeconds);
}

void HitFlash::Update() {
    age_ += eng::Time::unscaledDeltaTime();
    // A life of zero or less ends at the first update instead of dividing by it.
    const float t = seconds > 0.0f ? age_ / seconds : 1.0f;
    if (t >= 1.0f) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    // Up in the first quarter, then down.
    const float scale = t < 0.25f ? t / 0.25f : 1.0f - (t - 0.25f) / 0.75f;
    // With a size of 0.45, t of 0.25 gives the full 0.45 and t of 0.625 gives 0.225.
    transform().SetLocalScale(glm::vec3(size * std::max(scale, 0.0f)));
}

}  // namespace ink
