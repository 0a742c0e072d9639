#pragma once
// Recording and replaying a run. A recording is JSON lines (the format is in the README):
//   {"replay":1,"game":"1.0","seed":11,"save":"<digest>","clock":<seconds>,...}   the header
//   {"f":120,"e":"pointer","x":270,"y":480,"held":1,"down":1,"up":0}             input, on its frame
//   {"f":150,"e":"print","s":1,"fp":"<hash>"}                                    once a simulated second
//   {"f":900,"e":"result","win":1,"fp":"<hash>"}                                 a match's end
//   {"f":3600,"e":"end","frames":3600}                                           the last line
// Input is everything from outside the simulation: the pointer and keys as the frame saw them, the
// screen's size, pauses, the ad network's events and the keys self-play sends on the bus. A replay
// feeds them back on their frames and checks every fingerprint.
//
// The local clock is input too: each frame reads it once and every read in the frame sees that.
//
// Every run records into memory (a fixed buffer, so a crash can write it out without allocating);
// --record also writes the lines to a file as they come.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/System.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace eng {
class Scene;
}

namespace ink {

inline constexpr int kReplayFormat = 1;
inline constexpr const char* kGameVersion = "1.0";

// FNV-1a, 64 bits.
class Fnv1a {
public:
    void Add(const void* data, std::size_t size);
    template <typename T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// Every rigid body's position and rotation, bit for bit, in scene order.
std::uint64_t FingerprintBodies(const eng::Scene& scene);
// A save file or its last good copy (*.save, *.save.bak): what the game reads at the start.
bool IsSaveFile(const std::filesystem::path& file);
// The save files in the folder, names and bytes, in name order; 0 when there are none.
std::uint64_t DigestSaveFolder(const std::filesystem::path& folder);
std::string Hex(std::uint64_t value);

// The run's settings that a replay must repeat.
struct ReplayHeader {
    int format = kReplayFormat;
    std::string game = kGameVersion;
    std::uint64_t seed = 0;
    std::uint64_t save = 0;  // digest of the starting save files
    std::int64_t clock = 0;  // the local clock at the start, seconds since 0001-01-01
    bool autoplay = false;   // self-play's object stands in the scene (a replay puts its stand-in there)
    bool offline = false;
    int windowWidth = 540, windowHeight = 960;
    std::map<std::string, std::string> environment;  // the ad network's test switches that were set
};

// One recorded line past the header.
struct ReplayEvent {
    enum class Kind { Pointer, Keys, Size, Pause, Clock, Ad, Bus, Print, Result, End };
    Kind kind = Kind::Pointer;
    long frame = 0;
    glm::vec2 position{0.0f};
    bool held = false, down = false, up = false;  // pointer; held is also Pause's "on"
    std::vector<int> keysHeld, keysPressed;
    int number = 0;    // Size: width; Ad: the event; Print: the second; Result: 1 for a win; End: frames
    int number2 = 0;   // Size: height
    std::string text;  // Ad: the ad unit; Bus: the key
    std::uint64_t print = 0;
    std::int64_t clock = 0;  // Clock: the local clock, seconds since 0001-01-01
};

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayEvent> events;  // in file order, End last
    long frames = 0;
};

// Reads a recording; on failure error says why (a missing, truncated or damaged file, another format).
std::optional<ReplayFile> ReadReplay(const std::filesystem::path& file, std::string& error);

// The lines of this run. Appending is main-thread only; the buffer never moves, so a signal handler may
// write out committed() bytes at any moment.
class Recorder {
public:
    explicit Recorder(std::size_t capacity = 8u << 20);
    ~Recorder();
    Recorder(const Recorder&) = delete;

    // Also writes every line to this file; false (with a message) when it cannot be opened.
    bool StreamTo(const std::filesystem::path& file, std::string& error);
    void Header(const ReplayHeader& header);
    void Line(const std::string& line);  // without its newline
    // Writes the end line and closes the stream; false when the file could not be written.
    bool Finish(long frames);

    const char* data() const { return buffer_.get(); }
    std::size_t committed() const { return committed_.load(std::memory_order_acquire); }
    // The last frame whose lines are all in the buffer (when it filled up, the frame before that).
    long completeFrame() const { return completeFrame_.load(std::memory_order_acquire); }
    bool full() const { return full_; }
    // Where the lines of the first frame that did not fit begin (all of committed() while none was cut).
    std::size_t cutAt() const { return full_ ? cut_ : committed(); }
    long frame() const { return frame_; }
    void SetFrame(long frame);

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::atomic<std::size_t> committed_{0};
    std::atomic<long> completeFrame_{0};
    long frame_ = 0;
    std::size_t frameStart_ = 0, cut_ = 0;
    bool full_ = false;
    std::FILE* stream_ = nullptr;
    bool streamFailed_ = false;
};

// The engine's input source wrapped: what it gives each frame is passed on and noted. Self-play's
// finger is reached through it.
class RecordingInput final : public eng::InputSource, public eng::Finger {
public:
    RecordingInput(std::unique_ptr<eng::InputSource> inner, Recorder& recorder);
    void Poll(eng::InputState& state, long frame) override;
    void Press(glm::vec2 position) override;
    void Move(glm::vec2 position) override;
    void Release() override;
    bool idle() const override;
    bool hasFinger() const { return finger_ != nullptr; }

private:
    std::unique_ptr<eng::InputSource> inner_;
    eng::Finger* finger_ = nullptr;
    Recorder& recorder_;
    eng::InputState last_;
    bool first_ = true;
    bool paused_ = false;
    std::int64_t clock_ = -1;
};

// Feeds a recording's input back on its frames. The inner source (a window's) is still polled, so the
// window stays alive, but what it reads is ignored.
class ReplayInput final : public eng::InputSource {
public:
    ReplayInput(const ReplayFile& file, std::unique_ptr<eng::InputSource> inner);
    void Poll(eng::InputState& state, long frame) override;
    // The bus keys self-play sent on that frame, in order.
    std::vector<std::string> BusKeys(long frame) const;

private:
    const ReplayFile& file_;
    std::unique_ptr<eng::InputSource> inner_;
    std::size_t next_ = 0;
    eng::InputState scratch_;
    std::multimap<long, std::string> bus_;
};

// Takes the fingerprints once a simulated second and the result of each match; records them, or, in a
// replay, checks them against the recording.
class FingerprintSystem final : public eng::System {
public:
    FingerprintSystem(Recorder* recorder, const ReplayFile* expected);
    ~FingerprintSystem() override;
    void FixedStep(float dt) override;

    // The first second whose fingerprint (or result) differs, once one has.
    std::optional<int> mismatchSecond() const { return mismatch_; }
    const std::string& mismatchWhat() const { return mismatchWhat_; }
    int seconds() const { return seconds_; }
    // At the end of a replay: prints that were recorded but never reached count as a mismatch.
    void CheckComplete();

private:
    void OnResult(bool win);
    void Check(ReplayEvent::Kind kind, std::size_t index, std::uint64_t print, int win);

    Recorder* recorder_;
    const ReplayFile* expected_;
    std::vector<const ReplayEvent*> prints_, results_;
    std::size_t printsSeen_ = 0, resultsSeen_ = 0;
    long steps_ = 0;
    int seconds_ = 0;
    std::optional<int> mismatch_;
    std::string mismatchWhat_;
};

// Stands where self-play stood in a replay: sends the recorded bus keys in the Update phase, where
// self-play sent them.
class ReplayHand : public eng::Component {
public:
    ENG_COMPONENT(ReplayHand)
    ReplayInput* input = nullptr;
    void Update() override;
};

// Notes the ad events and self-play's bus keys into the recorder (or, with null, stops).
void ObserveOutsideInput(Recorder* recorder);
// In a replay: live ad events are dropped; the recorded ones are handed in on their frames.
void ReplayAdEvents(const ReplayFile* file);

}  // namespace ink
