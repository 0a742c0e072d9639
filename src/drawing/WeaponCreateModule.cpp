/*
 * Stores the strokes the drawer delivers and makes weapons when asked. Activate links the module
 * to the drawer, whose points are only kept at first; GetPlayerWeapon later turns them into a
 * weapon and announces it through CreatedWeaponEvent. GetWeaponForEnemy hands its weapon straight
 * to the caller instead. Both try a ready-made template first, if one is named, and fall back on
 * BuildFromPoints.
 */
#include "src/drawing/WeaponCreateModule.h"

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/fighters/Weapon.h"

namespace ink {

WeaponCreateModule::WeaponCreateModule(const WeaponCreateModule&) = default;

eng::LineRenderer* WeaponCreateModule::DrawedWeapon() const {
    const Drawer* d = drawer.Get();
    return d ? d->LineRendererDraw() : nullptr;
}

// The handler is registered under owner but the drawer's callback under this module, so Deactivate
// needs the same owner pointer. The callback captures this, so the module has to outlive its
// registration with the drawer.
void WeaponCreateModule::Activate(const void* owner, WeaponHandler getWeaponMethod) {
    CreatedWeaponEvent.Subscribe(owner, std::move(getWeaponMethod));
    if (Drawer* d = drawer.Get())
        d->Activate(this, [this](const std::vector<glm::vec3>& points) { CreateWeaponFromPoints(points); });
}

// The stored points stay, so GetPlayerWeapon can still build from the last stroke after this.
void WeaponCreateModule::Deactivate(const void* owner) {
    CreatedWeaponEvent.Unsubscribe(owner);
    if (Drawer* d = drawer.Get()) d->Deactivate(this);
}

void WeaponCreateModule::SubscrideOnDrawerEvents(DrawHandler onStartDrawMethod, DrawHandler onDrawMethod,
                                                 DrawHandler onStopDrawMethod) {
    Drawer* d = drawer.Get();
    if (!d) {
        // The handlers are dropped here, not kept for a drawer assigned later.
        eng::Log::Error("{}: no drawer to listen to", name());
        return;
    }
    d->OnStartDraw.Subscribe(std::move(onStartDrawMethod));
    d->OnDraw.Subscribe(std::move(onDrawMethod));
    d->OnStopDraw.Subscribe(std::move(onStopDrawMethod));
}

void WeaponCreateModule::CreateWeaponFromPoints(const std::vector<glm::vec3>& drawPoints) {
    // Replaces the previous stroke; an empty one clears it, so an old drawing is not built again
    // after a tap.
    currentDrawPoints = drawPoints;
}

Weapon* WeaponCreateModule::CloneTemplate(const std::string& path) {
    eng::GameObject* clone = eng::Resources::Instantiate(path);
    if (!clone) {
        eng::Log::Error("Can't find resource of weapon {}", path);
        return nullptr;
    }
    auto* weapon = clone->GetComponentInChildren<Weapon>(true);
    if (!weapon) {
        eng::Log::Error("weapon {} carries no Weapon component", path);
        // Without this the useless clone would stay in the scene, as the caller only gets null.
        clone->scene().Destroy(clone);
    }
    return weapon;
}

Weapon* WeaponCreateModule::BuildFromPoints(const std::vector<glm::vec3>& points) {
    SplineCreator* creator = splineCreator.Get();
    if (!creator) {
        eng::Log::Error("{}: no spline creator to build a weapon with", name());
        return nullptr;
    }
    eng::SplineComputer* spline = creator->CreateSpline(points);
    if (!spline) return nullptr;
    // Only the spline's own object is searched, unlike CloneTemplate, which looks through the
    // children as well.
    auto* weapon = spline->GetComponent<Weapon>();
    if (!weapon) {
        eng::Log::Error("weapon template {} has no Weapon on its root", creator->splineTemplate);
        spline->gameObject().scene().Destroy(&spline->gameObject());
    }
    return weapon;
}

void WeaponCreateModule::GetPlayerWeapon(const std::optional<std::string>& weaponTemplate) {
    Weapon* weapon = nullptr;
    if (weaponTemplate) weapon = CloneTemplate(*weaponTemplate);
    if (!weapon) {
        // Checked only once no template weapon was made, so a perfect weapon does not depend on
        // stored points. The points are not cleared after use: a second call without a new stroke
        // builds from the same ones.
        if (currentDrawPoints.empty()) {
            eng::Log::Info("the stroke has no points; the fighter keeps its weapon");
            return;
        }
        // A missing perfect weapon still leaves the drawn one.
        weapon = BuildFromPoints(currentDrawPoints);
    }
    if (weapon) CreatedWeaponEvent.Invoke(weapon);
}

Weapon* WeaponCreateModule::GetWeaponForEnemy(const std::optional<std::string>& weapon,
                                              const EnemyCharacter& enemy) {
    return GetWeaponForEnemy(weapon, enemy.BotInfo());
}

Weapon* WeaponCreateModule::GetWeaponForEnemy(const std::optional<std::string>& weapon, const BotInfo& info) {
    // A template that fails to load falls through to the random weapon.
    if (weapon)
        if (Weapon* w = CloneTemplate(*weapon)) return w;
    const int n = eng::Random::Range(info.minWeaponPointsCoint, info.maxWeaponPointsCoint);
    // The origin counts as one of the n points, so n = 4 adds three random ones; n of 1 or less
    // leaves the origin alone.
    std::vector<glm::vec3> points{glm::vec3(0.0f)};
    for (int i = 1; i < n; ++i) points.push_back(GetRandomWeaponPoint(info));
    return BuildFromPoints(points);
}

glm::vec3 WeaponCreateModule::GetRandomWeaponPoint(const BotInfo& info) {
    // Both coordinates use the same limits, so the points fall in a square on the y = 0 plane.
    const float x = eng::Random::Range(info.minWeaponPositionsRange, info.maxWeaponPositionsRange);
    const float z = eng::Random::Range(info.minWeaponPositionsRange, info.maxWeaponPositionsRange);
    return {x, 0.0f, z};
}

}  // namespace ink
