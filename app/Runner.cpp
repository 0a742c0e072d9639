#include "app/Runner.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/RunRecording.h"
#include "content/MainScene.h"
#include "content/demos/RagdollDemo.h"
#include "content/demos/RenderDemo.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/save/SaveFiles.h"
#include "engine/window/SdlFinger.h"
#include "engine/window/WindowedPlatform.h"
#include "src/game/AutoPlayer.h"
#include "src/services/AnalyticsDelivery.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace ink::app {

namespace {
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* sdl = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (w && *w) || (sdl && *sdl);
}

// --date wins over INKBRAWL_DATE; either sets the date and lets it run. A bad environment value is
// only logged: the variable may be left over in a shell, and the game should still start.
void StartClock(const std::string& option) {
    if (!option.empty()) {
        if (auto date = eng::LocalClock::ParseSetting(option)) eng::LocalClock::SetRunningFrom(*date);
        return;
    }
    const char* env = std::getenv("INKBRAWL_DATE");
    if (!env || !*env) return;
    if (auto date = eng::LocalClock::ParseSetting(env)) {
        eng::LocalClock::SetRunningFrom(*date);
        eng::Log::Info("the clock starts at {} (INKBRAWL_DATE)", date->ToIsoString());
    } else {
        eng::Log::Error("INKBRAWL_DATE=\"{}\" is not a date as 2026-12-24 or 2026-12-24T18:30:00; the device's clock is used",
                        env);
    }
}

// Self-play keeps playing when the window loses focus; closing the window still ends it.
// With a window, a failed write has been logged with its reason; only a missing window is said here.
bool SaveShot(eng::WindowedPlatform* platform, const std::string& file) {
    if (platform) return platform->SaveScreenshot(file);
    std::fprintf(stderr, "inkbrawl: no screenshot written to %s (it needs a window)\n", file.c_str());
    return false;
}
}  // namespace

int Run(const Options& options) {
    Options o = options;
    // A replay takes the recorded run's settings (and seeds the random sources, as --seed does).
    RunRecording recording;
    if (const int stop = recording.Prepare(o); stop >= 0) return stop;
    if (!o.headless && !HasDisplay()) {
        std::puts(recording.replaying() ? "inkbrawl: no display found, replaying headless"
                                        : "inkbrawl: no display found, running headless self-play");
        o.headless = true;
        o.autoplay = !recording.replaying();
    }
    StartClock(o.date);
    if (o.solverThreads) eng::PhysicsSystem::SetDefaultSolverThreads(o.solverThreads);
    if (!o.saveDir.empty()) eng::SaveFiles::SetFolder(o.saveDir);
    if (const int stop = recording.CheckSave(); stop >= 0) return stop;
    eng::Reachability::SetOffline(o.offline);
#ifdef __EMSCRIPTEN__
    eng::web::StartSaves();  // the page's storage holds the saves between visits
#endif
    if (o.renderDemo)
        return ink::RunRenderDemo({.headless = o.headless, .frames = o.frames, .screenshot = o.screenshot});
    // Headless frames advance a manual clock by 1/60 s, so a run is repeatable and fast.
    std::unique_ptr<eng::Clock> clock;
    if (o.headless || o.fixedStep) clock = std::make_unique<eng::ManualClock>();
    // On the heap: in the browser the frames run after this function has left.
    auto ownedEngine = std::make_unique<eng::Engine>(std::move(clock));
    eng::Engine& engine = *ownedEngine;
    if (o.ragdollDemo) return ink::RunRagdollDemo();
    // The window with its renderer, pointer input and sound; without one the game plays itself headless.
    std::unique_ptr<eng::WindowedPlatform> platform;
    eng::PlatformSettings platformSettings;
    platformSettings.window.width = o.windowWidth;
    platformSettings.window.height = o.windowHeight;
    if (!o.headless && !(platform = eng::WindowedPlatform::Start(engine, platformSettings))) {
        std::puts("inkbrawl: no window could be opened, running headless");
        o.headless = true;
        o.autoplay = !recording.replaying();
    }
    // Self-play in a window moves its own mouse: its events go through SDL like a player's, and the
    // user's pointer is ignored so that it cannot fight it.
    const bool scriptedWindow = platform && o.autoplay;
    if (const int stop = recording.Start(engine, platform.get(), scriptedWindow, o); stop >= 0) return stop;
    // The game: every template registered, the data checked, then the main scene.
    ink::RegisterContent();
    if (!ink::CheckGameData()) {
        std::fputs("inkbrawl: the game data is broken (see the message above); not starting\n", stderr);
        return 1;
    }
    // Besides the local log, the events go to a collector when one is set.
    ink::AnalyticsDelivery::Start(o.analyticsUrl);
    ink::BuildMainScene();
    recording.AddStandIn(engine);
    eng::Ref<ink::AutoPlayer> autoPlayer;
    if (o.autoplay) {
        autoPlayer = engine.scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
        autoPlayer->SetStyle(o.autoplayStyle == "still"      ? ink::AutoPlayer::Style::Still
                             : o.autoplayStyle == "newcomer" ? ink::AutoPlayer::Style::Newcomer
                                                             : ink::AutoPlayer::Style::Normal);
        autoPlayer->layoutCheckEvery = o.layoutCheckEvery;
    }
    long frames = o.frames;
    // Headless self-play shows a few matches: three minutes of game, a few seconds of real time.
    if (frames < 0 && o.headless) frames = o.autoplay ? 3 * 60 * 60 : 600;
#ifdef __EMSCRIPTEN__
    // The browser drives the frames at the display's rate, game time following the real clock.
    // The loop owns the engine and the window from here: this function's stack is gone by then.
    if (platform && !o.headless)
        eng::web::RunMainLoop([e = ownedEngine.release(), p = platform.release()] {
            if (!p->PausedAfterEvents()) e->Frame();
        });
#endif
    int code = 0;
    long ran = 0;
    for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i, ++ran) {
        recording.BeforeFrame(engine, i + 1, o);
        engine.Step(1.0f / 60.0f);
        for (const auto& shot : o.screenshotsAt)
            if (shot.frame == i + 1 && !SaveShot(platform.get(), shot.file)) code = 1;
        if (recording.drifted()) break;
    }
    for (const auto& shot : o.screenshotsAt) {
        if (shot.frame <= ran) continue;
        std::fprintf(
            stderr,
            "inkbrawl: no screenshot written to %s: the run ended after %ld frames, before frame %ld\n",
            shot.file.c_str(), ran, shot.frame);
        code = 1;
    }
    if (!o.screenshot.empty() && !SaveShot(platform.get(), o.screenshot)) code = 1;
    engine.Quit();
    // Said only once it is true: every save file written and checked (a full disk, a read-only folder
    // or a file in the folder's place all fail here).
    const bool saved = eng::SaveFiles::Flush();
    const std::string folder = eng::SaveFiles::Folder().string();
    if (autoPlayer)
        std::printf("self-play: %d matches, %d won; the progress is %s %s\n", autoPlayer->matchesPlayed(),
                    autoPlayer->wins(), saved ? "saved in" : "NOT saved in", folder.c_str());
    if (!saved) {
        std::fprintf(stderr, "inkbrawl: the progress could not be saved in %s (see the messages above)\n",
                     folder.c_str());
        code = 3;
    }
    return recording.Finish(ran, frames, code, o);
}

}  // namespace ink::app
