#include "engine/app/Engine.h"

#include <algorithm>
#include <cassert>
#include <mutex>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {
Engine*& Current() {
    static Engine* current = nullptr;
    return current;
}
std::vector<std::function<void()>>& ShutdownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
// First uses of engine state may come from other threads (the analytics sender).
std::mutex& ShutdownHooksMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& FrameEndHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
void RunFrameEndHooks() {
    for (auto& h : FrameEndHooks()) h();
    // Whatever the frame changed in the save files reaches the disk now, in one write per file.
    SaveFiles::Flush();
}
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(clock ? std::move(clock) : std::make_unique<SystemClock>()) {
    assert(!Current() && "only one Engine at a time");
    Current() = this;
    scene_.SetRoutines(&routines_);
    Time::State& t = Time::state();
    t = Time::State{};
    t.clock = clock_.get();
    t.startSeconds = clock_->Seconds();
    lastFrameSeconds_ = t.startSeconds;
    input_ = std::make_unique<ScriptedInput>();
    Input::SetState(nullptr);
    // Made here, not on first use, so that no tween call can add a system while systems are iterated.
    AddSystem<TweenSystem>();
}

Engine::~Engine() {
    RunFrameEndHooks();
    scene_.DestroyAll();
    routines_.Clear();
    systems_.clear();
    // By index, and a copy of each: a hook may make engine state first used here, which adds a hook.
    for (std::size_t i = 0;; ++i) {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(ShutdownHooksMutex());
            if (i >= ShutdownHooks().size()) break;
            hook = ShutdownHooks()[i];
        }
        hook();
    }
    Time::state() = Time::State{};
    Input::SetState(nullptr);
    Current() = nullptr;
}

Engine& Engine::Get() {
    assert(Current());
    return *Current();
}

bool Engine::Exists() { return Current() != nullptr; }

void Engine::AddShutdownHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(ShutdownHooksMutex());
    ShutdownHooks().push_back(std::move(hook));
}

void detail::AtEngineShutdown(void (*reset)()) {
    Engine::AddShutdownHook(reset);
}
void Engine::AddFrameEndHook(std::function<void()> hook) { FrameEndHooks().push_back(std::move(hook)); }

void Engine::SetInputSource(std::unique_ptr<InputSource> source) {
    input_ = source ? std::move(source) : std::make_unique<ScriptedInput>();
}

Finger* Engine::finger() {
    return dynamic_cast<Finger*>(input_.get());
}

void Engine::Frame() {
    Time::State& t = Time::state();
    const double now = clock_->Seconds();
    float real = static_cast<float>(now - lastFrameSeconds_);
    lastFrameSeconds_ = now;
    real = std::clamp(real, 0.0f, kMaximumDeltaTime);
    t.frameCount += 1;
    t.unscaledDeltaTime = real;
    t.deltaTime = real * t.timeScale;
    t.unscaledTime += real;
    t.time += t.deltaTime;

    for (auto& s : systems_) s->BeginFrame();
    input_->Poll(Input::MutableState(), t.frameCount);
    Input::SetState(&Input::MutableState());

    // Fixed steps follow scaled time, so slow motion slows physics too.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-6 && steps < 16) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        scene_.RunStarts();
        scene_.RunFixedUpdate();
        for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    if (steps == 16) fixedAccumulator_ = 0.0;

    scene_.RunStarts();
    scene_.RunUpdate();
    routines_.RunPhase(RoutinePhase::Frame);
    scene_.RunLateUpdate();
    for (auto& s : systems_) s->Render();
    routines_.RunPhase(RoutinePhase::EndOfFrame);
    scene_.RunEndOfFrame(routines_);
    for (auto& s : systems_) s->EndFrame();
    RunFrameEndHooks();
}

void Engine::Step(float dt) {
    if (auto* m = manualClock()) m->Advance(dt);
    Frame();
}

void Engine::StepSeconds(float seconds, float dt) {
    for (float done = 0.0f; done < seconds - 1e-6f; done += dt) Step(dt);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (auto& s : systems_) s->OnPause(paused);
    scene_.BroadcastPause(paused);
    if (paused) RunFrameEndHooks();
    // Time spent away does not arrive as one huge frame.
    if (!paused) lastFrameSeconds_ = clock_->Seconds();
}

void Engine::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    SetPaused(true);
    scene_.BroadcastQuit();
    RunFrameEndHooks();
}

}  // namespace eng
