// Cost of one fixed physics step (0.02 s, two substeps of 20 solver iterations) of the arena's
// usual load: two ragdoll fighters with spinning arms, the platform and 20 loose boxes.
//   BM_FighterStep   the physics step alone
//   BM_FighterStepThreads/T  the step with the islands solved on T threads (wall and process CPU time)
//   BM_FighterFrame  a whole 0.02 s frame: balance, legs and arms, movement, then the step
//   BM_FighterStepAwakeBoxes  the step with the boxes kept awake (a shaken arena)
//   BM_RagdollStep/N  the step with N standing fighters (1 to 16) apart on one platform and
//                     nothing else; per_ragdoll is the cost per fighter, which should stay flat
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/fighters/RagdollPrefab.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/Example.h"

namespace {

// Drives the movement body each frame, as the fighter does.
class Drive : public eng::Component {
public:
    ENG_COMPONENT(Drive)
    void Update() override { GetComponent<ink::CharacterMovement>()->CustomUpdate(); }
};

// Fighters in facing pairs, each pair on its own strip of the platform, so none touches another.
struct Crowd {
    explicit Crowd(int fighters) : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetQuiet(true);
        physics = engine.AddSystem<eng::PhysicsSystem>();
        auto& scene = engine.scene();
        auto* ground = scene.CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize(
            {2.5f * static_cast<float>(fighters) + 2.0f, 1.0f, 8.0f});
        const auto settings = ink::RagdollSettings::Load();
        for (int i = 0; i < fighters; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            auto* holder = scene.CreateObject("spawn");
            holder->transform().SetPosition(
                {2.5f * static_cast<float>(i / 2) - 1.25f * static_cast<float>(fighters - 1) / 2.0f, 0.0f,
                 1.5f * side});
            holder->transform().SetLocalEulerAngles({0.0f, side > 0 ? 180.0f : 0.0f, 0.0f});
            auto* fighter =
                ink::RagdollPrefab::Build(scene, &holder->transform(), *settings, side > 0 ? 9 : 8);
            fighter->AddComponent<Drive>();
            auto* ex = fighter->GetComponent<ink::Example>();
            ex->isCanRotHand = true;
            ex->StartHandRotation();
        }
        for (int i = 0; i < 150; ++i) engine.Step(0.02f);
    }
    ~Crowd() { eng::Log::SetQuiet(false); }

    eng::Engine engine;
    eng::PhysicsSystem* physics = nullptr;
};

struct Arena {
    // threads: the physics' solver threads (0: the default).
    explicit Arena(int threads = 0) : engine(std::make_unique<eng::ManualClock>()) {
        eng::Log::SetQuiet(true);
        eng::PhysicsSystem::Settings physicsSettings;
        physicsSettings.solverThreads = threads;
        physics = engine.AddSystem<eng::PhysicsSystem>(physicsSettings);
        auto& scene = engine.scene();
        auto* ground = scene.CreateObject("platform");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<eng::BoxCollider>()->SetSize({8.0f, 1.0f, 16.0f});
        const auto settings = ink::RagdollSettings::Load();
        for (float side : {-1.0f, 1.0f}) {
            auto* holder = scene.CreateObject("spawn");
            holder->transform().SetPosition({0.0f, 0.0f, 1.5f * side});
            holder->transform().SetLocalEulerAngles({0.0f, side > 0 ? 180.0f : 0.0f, 0.0f});
            auto* fighter =
                ink::RagdollPrefab::Build(scene, &holder->transform(), *settings, side > 0 ? 9 : 8);
            fighter->AddComponent<Drive>();
            auto* ex = fighter->GetComponent<ink::Example>();
            ex->isCanRotHand = true;
            ex->StartHandRotation();
        }
        for (int i = 0; i < 20; ++i) {
            auto* box = scene.CreateObject("box");
            box->transform().SetPosition(
                {-3.0f + 0.7f * (i % 10), 0.25f + 0.6f * (i / 10), i % 2 ? 5.0f : -5.0f});
            box->AddComponent<eng::Rigidbody>();
            box->AddComponent<eng::BoxCollider>()->SetSize(glm::vec3(0.5f));
            boxes.push_back(box->GetComponent<eng::Rigidbody>());
        }
        // Settle: the fighters stand, the boxes land.
        for (int i = 0; i < 150; ++i) engine.Step(0.02f);
    }
    ~Arena() { eng::Log::SetQuiet(false); }

    eng::Engine engine;
    eng::PhysicsSystem* physics = nullptr;
    std::vector<eng::Rigidbody*> boxes;
};

void BM_FighterStep(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) arena.physics->Simulate(0.02f);
    state.SetLabel("2 ragdolls, platform, 20 boxes");
}
BENCHMARK(BM_FighterStep)->Unit(benchmark::kMicrosecond);

// The step on 1 and on 2 solver threads, in wall time, with the CPU time of the whole process
// (both threads, the second one's waiting included).
void BM_FighterStepThreads(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    for (auto _ : state) arena.physics->Simulate(0.02f);
}
BENCHMARK(BM_FighterStepThreads)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FighterFrame(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) arena.engine.Step(0.02f);
}
BENCHMARK(BM_FighterFrame)->Unit(benchmark::kMicrosecond);

void BM_FighterStepAwakeBoxes(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        for (auto* b : arena.boxes) b->WakeUp();
        arena.physics->Simulate(0.02f);
    }
}
BENCHMARK(BM_FighterStepAwakeBoxes)->Unit(benchmark::kMicrosecond);

void BM_RagdollStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    Crowd crowd(fighters);
    for (auto _ : state) crowd.physics->Simulate(0.02f);
    // Seconds per fighter and step (printed with an SI prefix: 62u is 62 microseconds).
    state.counters["per_ragdoll"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * fighters,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
