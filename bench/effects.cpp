// Cost on the CPU of the particles of a fight frame with about 200 live particles (the perfect-drawing
// fire and a stream of hit sparks): every system's update plus gathering and batching them for the
// camera, as the render system does each frame. Target: at most 0.3 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/fx/EffectPrefabs.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

namespace {

void BM_FightParticles(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Engine engine(std::make_unique<eng::ManualClock>());
    eng::Scene& scene = engine.scene();
    eng::GameObject* rig = scene.CreateObject("CameraRig");
    rig->AddComponent<eng::Camera>();
    eng::GameObject* fire = scene.CreateObject("Fire", &rig->transform());
    ink::BuildPerfectFire(scene, *fire);
    // The hit sparks as a steady stream: one burst's worth every few frames, always in the air.
    eng::GameObject* hits = ink::BuildHitParticles(scene, nullptr);
    auto* sparks = hits->GetComponentsInChildren<eng::ParticleSystem>(true).front();
    hits->transform().SetPosition({0.0f, 0.0f, 4.0f});
    sparks->gameObject().SetActive(true);
    sparks->looping = true;
    sparks->bursts.clear();
    sparks->rateOverTime = 400.0f;
    std::vector<eng::ParticleSystem*> systems =
        scene.Find("CameraRig")->GetComponentsInChildren<eng::ParticleSystem>();
    systems.push_back(sparks);
    for (auto* s : systems) s->Play(false);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i)
        for (auto* s : systems) s->Simulate(dt);
    eng::RenderFrame frame;
    double live = 0.0;
    for (auto _ : state) {
        for (auto* s : systems) s->Simulate(dt);
        eng::FrameBuilder::Build(scene, {1080, 1920}, frame);
        benchmark::DoNotOptimize(frame);
        int count = 0;
        for (auto* s : systems) count += s->particleCount();
        live += count;
    }
    state.counters["live_particles"] = live / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FightParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
