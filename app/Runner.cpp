#include "app/Runner.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "content/MainScene.h"
#include "content/demos/RagdollDemo.h"
#include "content/demos/RenderDemo.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/LocalMediationSdk.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/save/SaveFiles.h"
#include "engine/window/SdlFinger.h"
#include "engine/window/SdlInputSource.h"
#include "engine/window/WindowedPlatform.h"
#include "src/core/SelfPlayTap.h"
#include "src/game/AutoPlayer.h"
#include "src/game/CrashReplay.h"
#include "src/game/Replay.h"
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

// Self-play keeps playing when the window loses focus; closing the window still ends it.
// With a window, a failed write has been logged with its reason; only a missing window is said here.
bool SaveShot(eng::WindowedPlatform* platform, const std::string& file) {
    if (platform) return platform->SaveScreenshot(file);
    std::fprintf(stderr, "inkbrawl: no screenshot written to %s (it needs a window)\n", file.c_str());
    return false;
}

// The random source's state when nothing seeds it.
constexpr std::uint64_t kDefaultSeed = 0x1badb002u;

// The ad network's test switches a recording carries (they change what the network does).
constexpr const char* kAdEnvironment[] = {"INKBRAWL_AD_FILL_RATE", "INKBRAWL_AD_LOAD_DELAY",
                                          "INKBRAWL_AD_LENGTH", "INKBRAWL_AD_FAIL"};
}  // namespace

int Run(const Options& options) {
    Options o = options;
    // A replay repeats the recorded run's settings; the file is checked before anything starts.
    std::optional<ink::ReplayFile> replay;
    if (!o.replay.empty()) {
        std::string error;
        replay = ink::ReadReplay(o.replay, error);
        if (!replay) {
            std::fprintf(stderr, "inkbrawl: cannot replay %s: %s\n", o.replay.c_str(), error.c_str());
            return 2;
        }
        const ink::ReplayHeader& h = replay->header;
        o.seed = h.seed;
        o.offline = h.offline;
        o.frames = replay->frames;
        o.windowWidth = h.windowWidth;
        o.windowHeight = h.windowHeight;
        for (const char* name : kAdEnvironment) {
            const auto it = h.environment.find(name);
            if (it == h.environment.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
    }
    const bool replaying = replay.has_value();
    // A recording is only repeatable when each frame is the same slice of game time.
    if (!o.record.empty() || replaying) o.fixedStep = true;
    if (!o.headless && !HasDisplay()) {
        std::printf("inkbrawl: no display found, running headless%s\n", replaying ? "" : " self-play");
        o.headless = true;
        o.autoplay = !replaying;
    }
    // A seeded run is repeatable: the local ad network's events then keep off the thread's timing.
    eng::LocalMediationSdk::SetRepeatable(o.seed.has_value() || !o.record.empty());
    const std::uint64_t seed = o.seed.value_or(kDefaultSeed);
    eng::Random::Seed(seed);
    ink::SelfPlayTap::Seed(seed);
    if (!o.saveDir.empty()) eng::SaveFiles::SetFolder(o.saveDir);
    const auto saveFolder = eng::SaveFiles::Folder();
    const std::uint64_t saveDigest = ink::DigestSaveFolder(saveFolder);
    if (replaying && saveDigest != replay->header.save) {
        std::fprintf(stderr,
                     "inkbrawl: cannot replay %s: it starts from other save files than those in %s (recorded "
                     "%s, found %s); replay it against a copy of the save folder it was recorded with\n",
                     o.replay.c_str(), saveFolder.c_str(), ink::Hex(replay->header.save).c_str(),
                     ink::Hex(saveDigest).c_str());
        return 2;
    }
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
    // The random source again, now that the engine is up (nothing may have drawn from another seed).
    eng::Random::Seed(seed);
    // The window with its renderer, pointer input and sound; without one the game plays itself headless.
    std::unique_ptr<eng::WindowedPlatform> platform;
    eng::PlatformSettings platformSettings;
    platformSettings.window.width = o.windowWidth;
    platformSettings.window.height = o.windowHeight;
    if (!o.headless && !(platform = eng::WindowedPlatform::Start(engine, platformSettings))) {
        std::printf("inkbrawl: no window could be opened, running headless%s\n",
                    replaying ? "" : " self-play");
        o.headless = true;
        o.autoplay = !replaying;
    }
    // Self-play in a window moves its own mouse: its events go through SDL like a player's, and the
    // user's pointer is ignored so that it cannot fight it.
    const bool scriptedWindow = platform && o.autoplay;
#ifndef __EMSCRIPTEN__
    // Every run records into memory, so that a crash leaves its replay; --record also writes a file.
    // The recording wraps the input source; a window's own source is made here so that the
    // pause wait below can read its events.
    auto recorder = std::make_unique<ink::Recorder>();
    eng::SdlInputSource* windowInput = nullptr;
    if (!replaying) {
        std::unique_ptr<eng::InputSource> inner;
        if (scriptedWindow) {
            inner = std::make_unique<eng::SdlFinger>(platform->window());
        } else if (platform) {
            auto own = std::make_unique<eng::SdlInputSource>(platform->window());
            windowInput = own.get();
            inner = std::move(own);
        } else {
            inner = std::make_unique<eng::ScriptedInput>();
        }
        engine.SetInputSource(std::make_unique<ink::RecordingInput>(std::move(inner), *recorder));
    } else {
        // The window's events are still read (closing it ends the replay), but only the recorded
        // input reaches the game.
        std::unique_ptr<eng::InputSource> inner;
        if (platform) inner = std::make_unique<eng::SdlFinger>(platform->window());
        engine.SetInputSource(std::make_unique<ink::ReplayInput>(*replay, std::move(inner)));
    }
    if (!o.record.empty()) {
        std::string error;
        if (!recorder->StreamTo(o.record, error)) {
            std::fprintf(stderr, "inkbrawl: cannot write the recording to %s: %s\n", o.record.c_str(),
                         error.c_str());
            return 2;
        }
    }
    ink::ReplayHeader header;
    if (replaying) {
        header = replay->header;
    } else {
        header.seed = seed;
        header.save = saveDigest;
        header.clock = eng::LocalClock::Now().SecondsSinceMin();
        header.autoplay = o.autoplay;
        header.offline = o.offline;
        header.windowWidth = o.windowWidth;
        header.windowHeight = o.windowHeight;
        for (const char* name : kAdEnvironment)
            if (const char* v = std::getenv(name)) header.environment[name] = v;
        recorder->Header(header);
    }
    // The wall clock as the recording starts; from the first frame on, the input source sets it.
    eng::LocalClock::SetOverride(eng::DateTime::FromSecondsSinceMin(header.clock));
    auto* fingerprints = engine.AddSystem<ink::FingerprintSystem>(replaying ? nullptr : recorder.get(),
                                                                  replaying ? &*replay : nullptr);
    if (replaying) {
        ink::ReplayAdEvents(&*replay);
    } else {
        ink::ObserveOutsideInput(recorder.get());
        ink::CrashReplay::Arm(*recorder, saveFolder, ink::CrashReplay::ReadSave(saveFolder));
    }
#else
    if (scriptedWindow) engine.SetInputSource(std::make_unique<eng::SdlFinger>(platform->window()));
#endif
    // The game: every template registered, the data checked, then the main scene.
    ink::RegisterContent();
    if (!ink::CheckGameData()) {
        std::fputs("inkbrawl: the game data is broken (see the message above); not starting\n", stderr);
        return 1;
    }
    // Besides the local log, the events go to a collector when one is set.
    ink::AnalyticsDelivery::Start(o.analyticsUrl);
    ink::BuildMainScene();
    eng::Ref<ink::AutoPlayer> autoPlayer;
#ifndef __EMSCRIPTEN__
    // Where self-play stood, its stand-in sends the keys self-play sent.
    if (replaying && replay->header.autoplay)
        engine.scene().CreateObject("AutoPlayer")->AddComponent<ink::ReplayHand>()->input =
            dynamic_cast<ink::ReplayInput*>(engine.inputSource());
#endif
    if (o.autoplay) {
        autoPlayer = engine.scene().CreateObject("AutoPlayer")->AddComponent<ink::AutoPlayer>();
        autoPlayer->SetStyle(o.autoplayStyle == "still"      ? ink::AutoPlayer::Style::Still
                             : o.autoplayStyle == "newcomer" ? ink::AutoPlayer::Style::Newcomer
                                                             : ink::AutoPlayer::Style::Normal);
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
#ifndef __EMSCRIPTEN__
        // Away from the window the game waits; the wall clock runs meanwhile.
        if (windowInput && engine.paused()) {
            eng::LocalClock::SetOverride(std::nullopt);
            while (windowInput->paused() && engine.paused() && !engine.quitRequested()) {
                SDL_WaitEventTimeout(nullptr, 100);
                windowInput->PumpEvents();
            }
        }
        if (o.crashAtFrame == i + 1) {
            if (o.crashByException) throw std::runtime_error("the crash test asked for it");
            std::raise(SIGSEGV);
        }
#else
        if (platform && !scriptedWindow) platform->WaitWhilePaused();
#endif
        engine.Step(1.0f / 60.0f);
        for (const auto& shot : o.screenshotsAt)
            if (shot.frame == i + 1 && !SaveShot(platform.get(), shot.file)) code = 1;
#ifndef __EMSCRIPTEN__
        if (fingerprints->mismatchSecond()) break;
#endif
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
#ifndef __EMSCRIPTEN__
    ink::CrashReplay::Disarm();
    ink::ObserveOutsideInput(nullptr);
    ink::ReplayAdEvents(nullptr);
    if (replaying) {
        if (ran == frames) fingerprints->CheckComplete();
        if (const auto second = fingerprints->mismatchSecond()) {
            std::fprintf(stderr, "inkbrawl: the replay differs from its recording at second %d: %s\n",
                         *second, fingerprints->mismatchWhat().c_str());
            return 3;
        }
        if (ran < frames) {
            std::fprintf(stderr, "inkbrawl: the replay was stopped after %ld of its %ld frames\n", ran,
                         frames);
        } else {
            std::printf("replay: %ld frames, %d seconds, every fingerprint as recorded\n", ran,
                        fingerprints->seconds());
        }
    } else if (!o.record.empty()) {
        if (!recorder->Finish(ran)) {
            std::fprintf(stderr, "inkbrawl: the recording %s could not be written\n", o.record.c_str());
            if (code == 0) code = 1;
        } else {
            std::printf("recorded: %ld frames, %d seconds in %s\n", ran, fingerprints->seconds(),
                        o.record.c_str());
        }
    }
#endif
    return code;
}

}  // namespace ink::app
