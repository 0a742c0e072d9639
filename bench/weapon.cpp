// Cost of turning a drawn stroke into a weapon: the curve through 60 points, the tube swept along
// it, baked into a plain mesh and handed to the mesh collider.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/weapons/WeaponPrefabs.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "engine/time/Clock.h"
#include "src/drawing/SplineCreator.h"
#include "src/fighters/WeaponController.h"

namespace {

// A wavy stroke like the ones players draw, 60 simplified points.
std::vector<eng::SplinePoint> Stroke(int count) {
    std::vector<eng::SplinePoint> points;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        eng::SplinePoint p(glm::vec3(3.0f * t, 0.6f * std::sin(9.0f * t) + 0.2f * std::cos(23.0f * t), 0.0f));
        points.push_back(p);
    }
    return points;
}

// The tube alone: spline points set, swept, baked and given to the collider, whose triangle shape
// the next physics step builds (that step is timed too).
void BM_TubeBuildAndBake60(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    auto* weapon = engine.scene().CreateObject("Weapon");
    weapon->AddComponent<eng::MeshRenderer>();
    weapon->AddComponent<eng::MeshCollider>();
    auto* spline = weapon->AddComponent<eng::SplineComputer>();
    auto* tube = weapon->AddComponent<eng::TubeGenerator>();
    tube->settings.radius = 0.12f;
    tube->settings.sides = 8;
    const auto stroke = Stroke(60);
    for (auto _ : state) {
        spline->SetPoints(stroke);
        tube->Rebuild();
        tube->UpdateCollider();
        eng::PhysicsSystem::Get().Simulate(0.02f);
        benchmark::DoNotOptimize(tube->mesh()->positions.data());
    }
    state.counters["triangles"] = static_cast<double>(tube->mesh()->triangleCount());
}
BENCHMARK(BM_TubeBuildAndBake60)->Unit(benchmark::kMicrosecond);

// The whole drawn weapon: the template cloned with the 60 points, mounted in a hand (baked), its
// collider fed and built by a physics step, and the previous weapon thrown away at the frame's end.
void BM_DrawnWeaponMounted60(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    ink::RegisterWeaponPrefabs();
    auto* fighter = engine.scene().CreateObject("Fighter");
    auto* hand = engine.scene().CreateObject("Hand", &fighter->transform());
    auto* controller = fighter->AddComponent<ink::WeaponController>();
    controller->weaponParent = hand;
    auto* creator = fighter->AddComponent<ink::SplineCreator>();
    std::vector<glm::vec3> stroke;
    for (const auto& p : Stroke(60)) stroke.push_back(p.position);
    for (auto _ : state) {
        auto* spline = creator->CreateSpline(stroke);
        auto* weapon = spline->GetComponent<ink::Weapon>();
        controller->SetWeapon(weapon);
        weapon->tubeGenerator->UpdateCollider();
        eng::PhysicsSystem::Get().Simulate(0.02f);
        engine.Step(0.0f);
    }
}
BENCHMARK(BM_DrawnWeaponMounted60)->Unit(benchmark::kMicrosecond);

}  // namespace
