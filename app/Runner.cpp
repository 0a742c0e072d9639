#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace ink::app {

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* sdl = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (sdl && *sdl);
}
}  // namespace

int Run(const Options& options) {
    Options o = options;
    if (!o.headless && !HasDisplay()) {
        std::puts("inkbrawl: no display found, running headless self-play");
        o.headless = true;
        o.autoplay = true;
    }
    if (o.seed) eng::Random::Seed(*o.seed);
    // Headless frames advance a manual clock by 1/60 s, so a run is repeatable and fast.
    std::unique_ptr<eng::Clock> clock;
    if (o.headless) clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(clock));
    long frames = o.frames;
    if (frames < 0 && o.headless) frames = 600;
    for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) engine.Step(1.0f / 60.0f);
    engine.Quit();
    return 0;
}

}  // namespace ink::app
