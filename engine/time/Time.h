#pragma once
// Frame time as game code reads it. The Engine fills it every frame.
namespace eng {

class Clock;

class Time {
public:
    static float deltaTime();          // scaled seconds of this frame (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime();  // real seconds of this frame
    static float fixedDeltaTime();     // scaled seconds per fixed step (0.02)
    static float time();               // scaled seconds since start, at this frame
    static float unscaledTime();       // real seconds since start, at this frame
    static float realtimeSinceStartup();  // real seconds since start, read now
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped at 0 from below
    static long frameCount();
    static bool inFixedStep();

    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double startSeconds = 0.0;
        float timeScale = 1.0f;
        long frameCount = 0;
        bool inFixedStep = false;
        const Clock* clock = nullptr;
    };
    static State& state();
};

}  // namespace eng
