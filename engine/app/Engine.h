#pragma once
// Engine: one running game — its scene, clock, routines, input and platform systems.
//
// Frame order (Frame()):
//   0. begin frame    each system's BeginFrame; the tween system (made first) advances tweens here
//   1. input          the input source fills this frame's pointer and keys
//   2. fixed steps    for each 0.02 s of scaled time due: pending Starts, FixedUpdate,
//                     then each system's FixedStep (physics simulates and delivers contacts)
//   3. ticks          pending Starts, then Update
//   4. routines       routines whose wait is over
//   5. late ticks     LateUpdate
//   6. render         each system's Render
//   7. end of frame   routines waiting for the end of the frame
//   8. destruction    deferred destruction, then a requested scene load; systems' EndFrame;
//                     frame-end hooks, then the save files are flushed (also on pause and quit)
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/System.h"
#include "engine/input/Input.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace eng {

class Engine {
public:
    // Takes the clock (a ManualClock in tests, the system clock when playing).
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Get();  // the running engine; there is exactly one at a time
    static bool Exists();

    Scene& scene() { return scene_; }
    RoutineScheduler& routines() { return routines_; }
    Clock& clock() { return *clock_; }
    ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }

    void SetInputSource(std::unique_ptr<InputSource> source);
    InputSource* inputSource() { return input_.get(); }
    // The input source as a finger self-play can move, or null when it is the user's own pointer.
    Finger* finger();
    template <typename T, typename... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Runs one frame with the clock's elapsed time since the previous frame.
    void Frame();
    // With a manual clock: advance it by dt real seconds and run one frame.
    void Step(float dt = 1.0f / 60.0f);
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    // The app losing or regaining focus; quitting pauses first, then runs the quit hooks.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Hooks run when the engine shuts down. State that starts over with each engine is held by
    // eng::EngineState (engine/app/EngineState.h), which registers itself here once: a hook is for
    // an action at shutdown (a flush), not for putting state back.
    static void AddShutdownHook(std::function<void()> hook);
    // Hooks run at the end of every frame and on pause (the save files flush here).
    static void AddFrameEndHook(std::function<void()> hook);

    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    std::unique_ptr<Clock> clock_;
    Scene scene_;
    RoutineScheduler routines_;
    std::unique_ptr<InputSource> input_;
    std::vector<std::unique_ptr<System>> systems_;
    double lastFrameSeconds_ = 0.0;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
};

}  // namespace eng
