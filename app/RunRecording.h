#pragma once
// The run's recording, or its replay, as the program wires them around the engine. Every run records
// into memory so that a crash leaves its replay; --record also writes the recording to a file;
// --replay plays one back, with the recorded settings, and checks its fingerprints.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "src/game/Replay.h"

namespace eng {
class Engine;
class SdlInputSource;
class WindowedPlatform;
}  // namespace eng

namespace ink::app {

class RunRecording {
public:
    RunRecording();
    ~RunRecording();

    // Before anything starts: a replay's file is read and its settings replace the command line's.
    // Seeds the random sources. An exit code >= 0 means: stop with it (the message is printed).
    int Prepare(Options& o);
    // Once the save folder is chosen: a replay must start from the save it was recorded from.
    int CheckSave();
    std::uint64_t seed() const { return seed_; }
    bool replaying() const { return replay_.has_value(); }

    // With the engine and its window (null headless): wraps the input, adds the fingerprints and arms
    // the crash handler. scriptedWindow: self-play moves its own mouse in the window.
    int Start(eng::Engine& engine, eng::WindowedPlatform* platform, bool scriptedWindow, const Options& o);
    // After the main scene: in a replay of self-play, its stand-in where self-play stood.
    void AddStandIn(eng::Engine& engine);
    // Before each frame (counted from 1): a window's pause is waited out, and a crash test crashes.
    void BeforeFrame(eng::Engine& engine, long frame, const Options& o);
    // A replay that has left its recording stops.
    bool drifted() const;
    // After the run: the replay's verdict or the recording's end; returns the exit code.
    int Finish(long ran, long frames, int code, const Options& o);

private:
    std::optional<ReplayFile> replay_;
    std::uint64_t seed_ = 0;
    std::uint64_t saveDigest_ = 0;
    std::filesystem::path saveFolder_;
    std::unique_ptr<Recorder> recorder_;
    FingerprintSystem* fingerprints_ = nullptr;
    eng::SdlInputSource* windowInput_ = nullptr;  // the player's window: its pause is waited out here
    eng::WindowedPlatform* platform_ = nullptr;
    bool waitOnPlatform_ = false;
};

}  // namespace ink::app
