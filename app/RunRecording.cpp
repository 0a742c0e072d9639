/*
 * Sets up each run so that it can be repeated, and at the end reports on the recording or the
 * replay. Run calls the steps in order: Prepare fixes the settings and seeds, CheckSave takes a
 * digest of the save folder, Start wires the input, clock and fingerprints into the engine,
 * BeforeFrame and drifted go around each frame, and Finish settles the exit code. replay_ decides
 * the direction throughout: when it is set, input and events come from the file, otherwise
 * recorder_ takes them down. The engine receives pointers into both, so this object must outlive
 * it. The browser build keeps little more than the seeding and the waiting.
 */
#include "app/RunRecording.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/app/Engine.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/LocalMediationSdk.h"
#include "engine/platform/Random.h"
#include "engine/save/SaveFiles.h"
#include "engine/window/SdlFinger.h"
#include "engine/window/SdlInputSource.h"
#include "engine/window/WindowedPlatform.h"
#include "src/core/SelfPlayTap.h"
#include "src/game/CrashReplay.h"

namespace ink::app {

namespace {
// The random source's state when nothing seeds it.
constexpr std::uint64_t kDefaultSeed = 0x1badb002u;

// The ad network's test switches a recording carries (they change what the network does).
constexpr const char* kAdEnvironment[] = {"INKBRAWL_AD_FILL_RATE", "INKBRAWL_AD_LOAD_DELAY",
                                          "INKBRAWL_AD_LENGTH", "INKBRAWL_AD_FAIL"};
}  // namespace

RunRecording::RunRecording() = default;

// Start hands recorder_ and replay_ to hooks that live outside this object, so they are detached
// before the members go. This also covers a run that ends between Start and Finish, as when the
// game data is broken.
RunRecording::~RunRecording() {
#ifndef __EMSCRIPTEN__
    CrashReplay::Disarm();
    ObserveOutsideInput(nullptr);
    ReplayAdEvents(nullptr);
#endif
}

// Changes the caller's options in place, so it has to run before anything reads them. -1 means go
// on.
int RunRecording::Prepare(Options& o) {
#ifndef __EMSCRIPTEN__
    if (!o.replay.empty()) {
        std::string error;
        replay_ = ReadReplay(o.replay, error);
        if (!replay_) {
            std::fprintf(stderr, "inkbrawl: cannot replay %s: %s\n", o.replay.c_str(), error.c_str());
            return 2;
        }
        const ReplayHeader& h = replay_->header;
        // From here on the seed counts as given, so the repeatable mode and the seeding below
        // treat a replay like a run started with --seed.
        o.seed = h.seed;
        o.offline = h.offline;
        o.frames = replay_->frames;
        o.windowWidth = h.windowWidth;
        o.windowHeight = h.windowHeight;
        for (const char* name : kAdEnvironment) {
            // A switch that the recording lacks is removed, not left alone: one still set in the
            // shell would make the ad network behave differently from the recorded run.
            const auto it = h.environment.find(name);
            if (it == h.environment.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
    }
    // A recording is only repeatable when each frame is the same slice of game time.
    if (!o.record.empty() || replaying()) o.fixedStep = true;
    // A seeded run is repeatable: the local ad network's events then keep off its thread's timing.
    eng::LocalMediationSdk::SetRepeatable(o.seed.has_value() || !o.record.empty());
#endif
    seed_ = o.seed.value_or(kDefaultSeed);
    eng::Random::Seed(seed_);
    SelfPlayTap::Seed(seed_);
    return -1;
}

// Has to come after the save folder is set and before the game writes to it. The digest is taken
// in a recording run too, because Start stores it in the header for a later replay to compare.
int RunRecording::CheckSave() {
#ifndef __EMSCRIPTEN__
    saveFolder_ = eng::SaveFiles::Folder();
    saveDigest_ = DigestSaveFolder(saveFolder_);
    if (replay_ && saveDigest_ != replay_->header.save) {
        std::fprintf(stderr,
                     "inkbrawl: cannot replay: it starts from other save files than those in %s (recorded "
                     "%s, found %s); replay it against a copy of the save folder it was recorded with\n",
                     saveFolder_.c_str(), Hex(replay_->header.save).c_str(), Hex(saveDigest_).c_str());
        return 2;
    }
#endif
    return -1;
}

int RunRecording::Start(eng::Engine& engine, eng::WindowedPlatform* platform, bool scriptedWindow,
                        const Options& o) {
    platform_ = platform;
    // The random source again, now that the engine is up.
    eng::Random::Seed(seed_);
#ifdef __EMSCRIPTEN__
    // scriptedWindow implies a platform, since Run derives it from both, so the pointer is not
    // tested here.
    if (scriptedWindow) engine.SetInputSource(std::make_unique<eng::SdlFinger>(platform->window()));
    waitOnPlatform_ = platform && !scriptedWindow;
    (void)o;
    return -1;
#else
    recorder_ = std::make_unique<Recorder>();
    if (replay_) {
        // The window's events are still read (closing it ends the replay), but only the recorded
        // input reaches the game.
        std::unique_ptr<eng::InputSource> inner;
        // Headless there are no window events to read, and inner stays null.
        if (platform) inner = std::make_unique<eng::SdlFinger>(platform->window());
        engine.SetInputSource(std::make_unique<ReplayInput>(*replay_, std::move(inner)));
    } else {
        // The recording wraps the input source; a player's window gets a source of its own here, so
        // that BeforeFrame can wait out its pause.
        std::unique_ptr<eng::InputSource> inner;
        if (scriptedWindow) {
            inner = std::make_unique<eng::SdlFinger>(platform->window());
        } else if (platform) {
            auto own = std::make_unique<eng::SdlInputSource>(platform->window());
            // Keeps a plain pointer before ownership moves on into the engine's input source; it
            // is valid only while that source lives.
            windowInput_ = own.get();
            inner = std::move(own);
        } else {
            inner = std::make_unique<eng::ScriptedInput>();
        }
        engine.SetInputSource(std::make_unique<RecordingInput>(std::move(inner), *recorder_));
    }
    if (!o.record.empty()) {
        std::string error;
        // Opened before the first frame, so a path that cannot be written stops the run here
        // instead of after a whole game.
        if (!recorder_->StreamTo(o.record, error)) {
            std::fprintf(stderr, "inkbrawl: cannot write the recording to %s: %s\n", o.record.c_str(),
                         error.c_str());
            return 2;
        }
    }
    ReplayHeader header;
    if (replay_) {
        header = replay_->header;
    } else {
        header.seed = seed_;
        header.save = saveDigest_;
        // The same value goes into the header and into the clock override below, so the recording
        // and its replay start from the same moment.
        header.clock = eng::LocalClock::Now().SecondsSinceMin();
        header.autoplay = o.autoplay;
        header.offline = o.offline;
        header.windowWidth = o.windowWidth;
        header.windowHeight = o.windowHeight;
        for (const char* name : kAdEnvironment)
            if (const char* v = std::getenv(name)) header.environment[name] = v;
        recorder_->Header(header);
    }
    // The wall clock as the recording starts; from the first frame on, the input source sets it.
    eng::LocalClock::SetOverride(eng::DateTime::FromSecondsSinceMin(header.clock));
    // One of the two pointers is null: the system either writes fingerprints to the recorder or
    // checks them against the replay. The engine keeps the system, so drifted and Finish may use
    // it only while the engine exists.
    fingerprints_ = engine.AddSystem<FingerprintSystem>(replay_ ? nullptr : recorder_.get(),
                                                        replay_ ? &*replay_ : nullptr);
    if (replay_) {
        ReplayAdEvents(&*replay_);
    } else {
        ObserveOutsideInput(recorder_.get());
        // Reads the save now, before the main scene is built, so the crash replay gets the state
        // the run started from.
        CrashReplay::Arm(*recorder_, saveFolder_, CrashReplay::ReadSave(saveFolder_));
    }
    return -1;
#endif
}

// Needs the ReplayInput that Start installed. The object has the same name, and is created at the
// same point after the main scene, as the self-play object in Run, which a replay does not create.
void RunRecording::AddStandIn(eng::Engine& engine) {
    if (!replay_ || !replay_->header.autoplay) return;
    engine.scene().CreateObject("AutoPlayer")->AddComponent<ReplayHand>()->input =
        dynamic_cast<ReplayInput*>(engine.inputSource());
}

void RunRecording::BeforeFrame(eng::Engine& engine, long frame, const Options& o) {
    if (waitOnPlatform_) platform_->WaitWhilePaused();
    // Away from the window the game waits; the wall clock runs meanwhile.
    if (windowInput_ && engine.paused()) {
        eng::LocalClock::SetOverride(std::nullopt);
        // Ends when the window is active again, the engine resumes or the player quits. With a
        // null event SDL only waits and leaves the event queued for PumpEvents; the 100 ms limit
        // has the conditions looked at again even when nothing arrives.
        while (windowInput_->paused() && engine.paused() && !engine.quitRequested()) {
            SDL_WaitEventTimeout(nullptr, 100);
            windowInput_->PumpEvents();
        }
    }
    if (o.crashAtFrame == frame) {
        // Neither Run nor main catches this, so it ends the program as an uncaught exception.
        if (o.crashByException) throw std::runtime_error("the crash test asked for it");
        std::raise(SIGSEGV);
    }
}

// Asks only whether there is a mismatch, so one at second 0 counts too. Before Start has added the
// fingerprints the answer is no.
bool RunRecording::drifted() const {
    return fingerprints_ && fingerprints_->mismatchSecond();
}

int RunRecording::Finish(long ran, long frames, int code, const Options& o) {
#ifndef __EMSCRIPTEN__
    CrashReplay::Disarm();
    if (!fingerprints_) return code;
    if (replay_) {
        // Only a replay that ran to its last frame can be asked for the full set of fingerprints;
        // one stopped early is judged on those it reached.
        if (ran == frames) fingerprints_->CheckComplete();
        if (const auto second = fingerprints_->mismatchSecond()) {
            std::fprintf(stderr, "inkbrawl: the replay differs from its recording at second %d: %s\n",
                         *second, fingerprints_->mismatchWhat().c_str());
            // Replaces whatever code the run had. A replay that was merely stopped early keeps its
            // code.
            return 3;
        }
        if (ran < frames)
            std::fprintf(stderr, "inkbrawl: the replay was stopped after %ld of its %ld frames\n", ran,
                         frames);
        else
            std::printf("replay: %ld frames, %d seconds, every fingerprint as recorded\n", ran,
                        fingerprints_->seconds());
    } else if (!o.record.empty()) {
        if (!recorder_->Finish(ran)) {
            std::fprintf(stderr, "inkbrawl: the recording %s could not be written\n", o.record.c_str());
            // An earlier failure keeps its own code, such as the 3 for progress that could not be
            // saved.
            if (code == 0) code = 1;
        } else {
            std::printf("recorded: %ld frames, %d seconds in %s\n", ran, fingerprints_->seconds(),
                        o.record.c_str());
        }
    }
#else
    (void)ran, (void)frames, (void)o;
#endif
    return code;
}

}  // namespace ink::app
