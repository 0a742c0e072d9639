/*
 * Writes a run out as JSON lines and plays such lines back. While recording, RecordingInput notes
 * what each frame read, ObserveOutsideInput adds ad events and bus keys, and FingerprintSystem
 * adds hashes of the bodies' poses; all of them go through one Recorder. For a replay, ReadReplay
 * checks the whole text first, then ReplayInput and ReplayHand hand the events back by frame
 * number while FingerprintSystem compares hashes. RecordingInput's Poll opens the frame in the
 * Recorder, so it has to run before anything else adds a line for that frame.
 */
#include "src/game/Replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "src/core/EventKeys.h"
#include "src/core/SelfPlayTap.h"
#include "src/game/GameManager.h"
#include "src/services/AdEventTap.h"

namespace ink {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Carries the hash on from the bytes before, so the order of the bytes matters but not how they
// are split: adding "ab" equals adding "a" and then "b". A size of 0 changes nothing.
void Fnv1a::Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // The xor comes before the multiplication; that order is what makes it FNV-1a rather than
        // FNV-1. The product wraps at 64 bits, which is well defined for an unsigned type.
        h_ ^= p[i];
        h_ *= 0x100000001b3ull;
    }
}

// Hashes seven floats, 28 bytes, for each live body and then the number of bodies: two bodies feed
// in 56 bytes and a 4-byte count. The same bodies in another scene order give another value.
std::uint64_t FingerprintBodies(const eng::Scene& scene) {
    Fnv1a h;
    std::uint32_t count = 0;
    for (const auto& object : scene.objects()) {
        if (!object || object->destroyed()) continue;
        for (const eng::Rigidbody* body : object->GetComponents<eng::Rigidbody>()) {
            const glm::vec3 p = body->position();
            const glm::quat q = body->rotation();
            const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
            // The bits themselves: -0 and 0, or two NaNs, are different poses to a replay.
            for (float v : values) {
                std::uint32_t bits = 0;
                // memcpy is the defined way to see a float's bits; reading them through a cast
                // pointer would break the aliasing rules.
                std::memcpy(&bits, &v, sizeof bits);
                h.AddValue(bits);
            }
            ++count;
        }
    }
    h.AddValue(count);
    return h.value();
}

bool IsSaveFile(const fs::path& file) {
    const std::string name = file.filename().string();
    const auto endsWith = [&](std::string_view tail) {
        // The strict comparison refuses a file named just ".save", and it keeps the subtraction
        // from wrapping below zero on short names.
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".save") || endsWith(".save.bak");
}

// A folder that is missing or cannot be opened leaves the list empty, and so gives 0 like a folder
// without saves.
std::uint64_t DigestSaveFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsSaveFile(it->path())) files.push_back(it->path());
    if (files.empty()) return 0;
    // Directory iteration has no promised order; unsorted, the same files could give different
    // digests.
    std::sort(files.begin(), files.end());
    Fnv1a h;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        // The extra byte is the string's closing zero. It marks where the name ends, as the size
        // added below marks where the contents end, so bytes cannot slide from one file or field
        // to the next unnoticed.
        h.Add(name.data(), name.size() + 1);
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        // An empty file makes this insertion set the stream's fail bit, but str() still returns an
        // empty string, so the file counts with its name and size 0.
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        const std::uint64_t size = text.size();
        h.AddValue(size);
        h.Add(text.data(), text.size());
    }
    return h.value();
}

// Pads to 16 lowercase digits, the form ParseHex insists on: 255 becomes "00000000000000ff".
std::string Hex(std::uint64_t value) {
    return fmt::format("{:016x}", value);
}

namespace {

// Takes any JSON value, so a caller may pass null for an absent field and get nullopt back.
std::optional<std::uint64_t> ParseHex(const json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
    // Cannot throw here: the text is known to be 16 hex digits, which fit 64 bits exactly.
    return std::stoull(s, nullptr, 16);
}

// ReplayHand sends the text of a bus line on the event bus as it is, so a file may name just these
// six drawing and dragging keys.
bool IsKnownBusKey(const std::string& key) {
    for (const char* k : {EventKeys::GameStartDrawing, EventKeys::GameStopDrawing,
                          EventKeys::GameStartDraggingRight, EventKeys::GameStopDraggingRight,
                          EventKeys::GameStartDraggingLeft, EventKeys::GameStopDraggingLeft})
        if (key == k) return true;
    return false;
}

// ReadEvent's upper bound for an ad event, which keeps the later cast to the enum within range. An
// event placed after this one in the enum is refused until the bound moves.
constexpr int kLastAdEvent = static_cast<int>(eng::MediationEvent::RewardedReceivedReward);

// A whole number in [min, max] (never negative), or nullopt.
template <typename T>
std::optional<T> Whole(const json& o, const char* key, T min, T max) {
    const auto it = o.find(key);
    // The parser stores -1 as a signed number and 5.0 as a float, so both fail this test.
    if (it == o.end() || !it->is_number_unsigned()) return std::nullopt;
    const auto v = it->get<std::uint64_t>();
    // Compared as 64-bit unsigned before narrowing, so a value too large for T is refused instead
    // of cut down to a small one.
    if (v < static_cast<std::uint64_t>(min) || v > static_cast<std::uint64_t>(max)) return std::nullopt;
    return static_cast<T>(v);
}

// The recorder writes flags as 0 and 1; a JSON true or false is refused.
std::optional<bool> Flag(const json& o, const char* key) {
    const auto v = Whole<int>(o, key, 0, 1);
    if (!v) return std::nullopt;
    return *v == 1;
}

// Takes whole and fractional numbers, negative ones too. The limit of a million either way also
// keeps the narrowing to float within its range.
std::optional<float> Coordinate(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return static_cast<float>(v);
}

// An empty list is valid and means no keys; a missing one is an error. One bad entry refuses the
// whole list.
std::optional<std::vector<int>> Keys(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_array() || it->size() > 64) return std::nullopt;
    std::vector<int> keys;
    for (const json& k : *it) {
        if (!k.is_number_integer()) return std::nullopt;
        const auto v = k.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        keys.push_back(static_cast<int>(v));
    }
    return keys;
}

// Goes from the general to the particular, so the message names the real obstacle: first the
// format, then the game version, then the single fields. A recording of another format is thus not
// reported as damaged just because its fields differ.
std::optional<ReplayHeader> ReadHeader(const json& o, std::string& error) {
    ReplayHeader h;
    const auto format = Whole<int>(o, "replay", 0, INT32_MAX);
    if (!format) {
        error = "it is not an Inkbrawl replay (its first line has no \"replay\" format number)";
        return std::nullopt;
    }
    if (*format != kReplayFormat) {
        error = fmt::format("it is in replay format {}; this game reads format {}", *format, kReplayFormat);
        return std::nullopt;
    }
    const auto game = o.find("game");
    if (game == o.end() || !game->is_string()) {
        error = "its first line does not say which version of the game recorded it";
        return std::nullopt;
    }
    h.game = game->get<std::string>();
    // The versions must be equal, not merely close: a simulation that behaves a little differently
    // would no longer reach the recorded fingerprints.
    if (h.game != kGameVersion) {
        error = fmt::format("it was recorded by version {} of the game; this is version {}", h.game,
                            kGameVersion);
        return std::nullopt;
    }
    const auto seed = Whole<std::uint64_t>(o, "seed", 0, UINT64_MAX);
    // An absent "save" becomes a JSON null, which ParseHex refuses, so it ends in the same error
    // as a malformed one.
    const auto save = ParseHex(o.value("save", json()));
    const auto clock = Whole<std::int64_t>(o, "clock", 0, INT64_MAX);
    const auto autoplay = Flag(o, "autoplay");
    const auto offline = Flag(o, "offline");
    const auto w = Whole<int>(o, "width", 200, 8192);
    const auto hgt = Whole<int>(o, "height", 200, 8192);
    const auto env = o.find("env");
    if (!seed || !save || !clock || !autoplay || !offline || !w || !hgt || env == o.end() ||
        !env->is_object()) {
        error = "its first line is damaged (a field is missing or out of its range)";
        return std::nullopt;
    }
    for (const auto& [name, value] : env->items()) {
        // rfind with position 0 tests for a prefix. A name such as "PATH" fails it, so a recording
        // can carry no variable outside this group.
        if (!value.is_string() || name.rfind("INKBRAWL_AD_", 0) != 0) {
            error = "its first line is damaged (an environment setting that is not the ad network's)";
            return std::nullopt;
        }
        h.environment[name] = value.get<std::string>();
    }
    h.seed = *seed;
    h.save = *save;
    h.clock = *clock;
    h.autoplay = *autoplay;
    h.offline = *offline;
    h.windowWidth = *w;
    h.windowHeight = *hgt;
    return h;
}

// Turns one line into an event, or nullopt when the kind is unknown or a field it needs is absent
// or out of range. Fields the kind does not use are ignored, and the members they would fill keep
// their defaults.
std::optional<ReplayEvent> ReadEvent(const json& o) {
    ReplayEvent e;
    // The 32-bit limit holds on platforms where long has 32 bits as well.
    const auto frame = Whole<long>(o, "f", 0, INT32_MAX);
    const auto kind = o.find("e");
    if (!frame || kind == o.end() || !kind->is_string()) return std::nullopt;
    e.frame = *frame;
    const std::string k = kind->get<std::string>();
    if (k == "pointer") {
        e.kind = ReplayEvent::Kind::Pointer;
        const auto x = Coordinate(o, "x"), y = Coordinate(o, "y");
        const auto held = Flag(o, "held"), down = Flag(o, "down"), up = Flag(o, "up");
        if (!x || !y || !held || !down || !up) return std::nullopt;
        e.position = {*x, *y};
        e.held = *held, e.down = *down, e.up = *up;
    } else if (k == "keys") {
        e.kind = ReplayEvent::Kind::Keys;
        auto held = Keys(o, "held"), pressed = Keys(o, "pressed");
        if (!held || !pressed) return std::nullopt;
        e.keysHeld = std::move(*held);
        e.keysPressed = std::move(*pressed);
    } else if (k == "size") {
        e.kind = ReplayEvent::Kind::Size;
        const auto w = Whole<int>(o, "w", 1, 16384), h = Whole<int>(o, "h", 1, 16384);
        if (!w || !h) return std::nullopt;
        e.number = *w, e.number2 = *h;
    } else if (k == "pause") {
        e.kind = ReplayEvent::Kind::Pause;
        const auto on = Flag(o, "on");
        if (!on) return std::nullopt;
        e.held = *on;
    } else if (k == "clock") {
        e.kind = ReplayEvent::Kind::Clock;
        const auto t = Whole<std::int64_t>(o, "t", 0, INT64_MAX);
        if (!t) return std::nullopt;
        e.clock = *t;
    } else if (k == "ad") {
        e.kind = ReplayEvent::Kind::Ad;
        const auto event = Whole<int>(o, "event", 0, kLastAdEvent);
        const auto unit = o.find("unit");
        if (!event || unit == o.end() || !unit->is_string()) return std::nullopt;
        e.number = *event;
        e.text = unit->get<std::string>();
    } else if (k == "bus") {
        e.kind = ReplayEvent::Kind::Bus;
        const auto key = o.find("key");
        if (key == o.end() || !key->is_string() || !IsKnownBusKey(key->get<std::string>()))
            return std::nullopt;
        e.text = key->get<std::string>();
    } else if (k == "print") {
        e.kind = ReplayEvent::Kind::Print;
        // Starts at 1 because the first fingerprint is taken when a full second has been
        // simulated.
        const auto s = Whole<int>(o, "s", 1, INT32_MAX);
        const auto fp = ParseHex(o.value("fp", json()));
        if (!s || !fp) return std::nullopt;
        e.number = *s;
        e.print = *fp;
    } else if (k == "result") {
        e.kind = ReplayEvent::Kind::Result;
        const auto win = Flag(o, "win");
        const auto fp = ParseHex(o.value("fp", json()));
        if (!win || !fp) return std::nullopt;
        e.number = *win ? 1 : 0;
        e.print = *fp;
    } else if (k == "end") {
        e.kind = ReplayEvent::Kind::End;
        const auto frames = Whole<int>(o, "frames", 0, INT32_MAX);
        if (!frames) return std::nullopt;
        e.number = *frames;
    } else {
        return std::nullopt;
    }
    return e;
}

}  // namespace

// All or nothing: the first line that fails ends the reading with its number in the message, and
// no partial result comes back. What it returns has events in rising frame order with a single End
// at the back, which ReplayInput's forward-moving cursor depends on.
std::optional<ReplayFile> ReadReplay(const fs::path& path, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = fs::exists(path, ec) ? "it is not a file" : "there is no such file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be read";
        return std::nullopt;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    if (text.empty()) {
        error = "it is empty";
        return std::nullopt;
    }
    ReplayFile file;
    bool ended = false;
    long line = 0, lastFrame = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++line;
        const std::size_t nl = text.find('\n', at);
        // The recorder closes each line with a newline, so text without one was cut off while
        // being written, even if it happens to parse.
        if (nl == std::string::npos) {
            error = fmt::format("it is truncated: line {} stops without its end", line);
            return std::nullopt;
        }
        const std::string_view body(text.data() + at, nl - at);
        at = nl + 1;
        // This holds for a blank line too; nothing may follow the end line.
        if (ended) {
            error = fmt::format("line {} comes after the end line", line);
            return std::nullopt;
        }
        // The last argument turns exceptions off; bad text yields a discarded value, tested next.
        const json o = json::parse(body, nullptr, false);
        if (o.is_discarded() || !o.is_object()) {
            error = fmt::format("line {} is damaged (not a JSON object)", line);
            return std::nullopt;
        }
        if (line == 1) {
            auto header = ReadHeader(o, error);
            if (!header) return std::nullopt;
            file.header = std::move(*header);
            continue;
        }
        auto event = ReadEvent(o);
        // Several events may share a frame, so an equal number passes and only a smaller one is
        // refused.
        if (!event || event->frame < lastFrame) {
            error = fmt::format(
                "line {} is damaged (an unknown kind, a missing field or a frame out of order)", line);
            return std::nullopt;
        }
        lastFrame = event->frame;
        if (event->kind == ReplayEvent::Kind::End) {
            // lastFrame already includes the end line's own frame: "f":3600 with "frames":3599 is
            // refused here.
            if (event->number < lastFrame) {
                error = fmt::format("line {} is damaged (it ends before its last event)", line);
                return std::nullopt;
            }
            ended = true;
            file.frames = event->number;
        }
        file.events.push_back(std::move(*event));
    }
    if (!ended) {
        error = fmt::format("it is truncated: it has no end line after its {} lines", line);
        return std::nullopt;
    }
    return file;
}

// ---------------------------------------------------------------------------------------------------

// Pages the lines never reach are never touched, so the buffer costs memory only as it fills.
Recorder::Recorder(std::size_t capacity) : buffer_(new char[capacity]), capacity_(capacity) {}

// Closes the file when Finish was not reached; Finish clears the pointer, so it is not closed
// twice.
Recorder::~Recorder() {
    if (stream_) std::fclose(stream_);
}

// Call it before Header: lines already in the buffer are not copied into the file, and ReadReplay
// needs the header first.
bool Recorder::StreamTo(const fs::path& file, std::string& error) {
    stream_ = std::fopen(file.c_str(), "wb");
    if (!stream_) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void Recorder::SetFrame(long frame) {
    // A recording file reaches the disk about once a second, so a run that is killed leaves most of it.
    if (stream_ && frame % 60 == 0) std::fflush(stream_);
    // Once the buffer is full the frame marks stand still, so completeFrame() keeps naming the
    // last frame that is wholly in it.
    if (full_) return;
    // The frame being left can get no more lines, so it is published as complete before the new
    // one begins. Going from 10 to 11 publishes 10 and marks where 11 starts; if 11 then
    // overflows, the cut falls on that mark and 10 remains the last whole frame.
    completeFrame_.store(frame_, std::memory_order_release);
    frame_ = frame;
    frameStart_ = committed_.load(std::memory_order_relaxed);
}

void Recorder::Line(const std::string& line) {
    // File and buffer fail apart from each other: a full buffer does not stop the file, nor a
    // failed write the buffer. After one failed write the file gets no more lines, and Finish
    // reports it.
    if (stream_ && !streamFailed_) {
        if (std::fwrite(line.data(), 1, line.size(), stream_) != line.size() ||
            std::fputc('\n', stream_) == EOF)
            streamFailed_ = true;
    }
    if (full_) return;
    // Relaxed is enough, as the main thread is the sole writer. With a capacity of 1000 and 700
    // bytes used, a line of 43 characters still fits (700 + 43 + 1 + 256 = 1000) and one of 44
    // fills the recorder.
    const std::size_t at = committed_.load(std::memory_order_relaxed);
    // Room is kept for the end line a crash adds.
    if (at + line.size() + 1 + 256 > capacity_) {
        full_ = true;
        // The cut goes back to the start of the frame, not of this line, so a reader that stops
        // there gets no half-recorded frame.
        cut_ = frameStart_;
        return;
    }
    std::memcpy(buffer_.get() + at, line.data(), line.size());
    buffer_[at + line.size()] = '\n';
    // Stored after the bytes are in place, with release order: whoever reads committed() finds
    // whole lines below it. Moving this above the copy would expose unwritten memory.
    committed_.store(at + line.size() + 1, std::memory_order_release);
}

// Has to be the first line of the run. The names and forms here are those ReadHeader looks for, so
// the two change together.
void Recorder::Header(const ReplayHeader& h) {
    json env = json::object();
    for (const auto& [k, v] : h.environment) env[k] = v;
    // Doubled braces stand for literal ones in fmt. The game's name and the environment go through
    // dump(), which adds the quotes and escapes.
    Line(fmt::format(
        R"({{"replay":{},"game":{},"seed":{},"save":"{}","clock":{},"autoplay":{},"offline":{},"width":{},"height":{},"env":{}}})",
        h.format, json(h.game).dump(), h.seed, Hex(h.save), h.clock, h.autoplay ? 1 : 0, h.offline ? 1 : 0,
        h.windowWidth, h.windowHeight, env.dump()));
}

bool Recorder::Finish(long frames) {
    // Closes the last frame, which publishes it as complete. The end line then counts as a frame
    // of its own, so if it does not fit, the cut spares the last real frame.
    SetFrame(frames + 1);
    Line(fmt::format(R"({{"f":{},"e":"end","frames":{}}})", frames, frames));
    if (!stream_) return true;
    // A full disk may show up only at the flush or the close, so both results count. The close
    // runs even after a failed flush, so the handle is released either way.
    const bool ok = !streamFailed_ && std::fflush(stream_) == 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    return ok && closed;
}

// ---------------------------------------------------------------------------------------------------

RecordingInput::RecordingInput(std::unique_ptr<eng::InputSource> inner, Recorder& recorder)
    : inner_(std::move(inner)), finger_(dynamic_cast<eng::Finger*>(inner_.get())), recorder_(recorder) {}

// When the wrapped source has no finger, Press, Move and Release do nothing and idle() answers
// true.
void RecordingInput::Press(glm::vec2 p) {
    if (finger_) finger_->Press(p);
}
void RecordingInput::Move(glm::vec2 p) {
    if (finger_) finger_->Move(p);
}
void RecordingInput::Release() {
    if (finger_) finger_->Release();
}
bool RecordingInput::idle() const {
    return !finger_ || finger_->idle();
}

// Notes changes rather than whole states: a frame on which nothing moved adds no line. The steps
// run in the order in which a replay must apply them, since events of one frame are fed back in
// file order.
void RecordingInput::Poll(eng::InputState& state, long frame) {
    recorder_.SetFrame(frame);
    const bool engineUp = eng::Engine::Exists();
    // The wall clock, read once for the whole frame.
    eng::LocalClock::SetOverride(std::nullopt);
    const eng::DateTime now = eng::LocalClock::Now();
    eng::LocalClock::SetOverride(now);
    // At most one line for each new second, though Poll runs every frame. clock_ starts at -1, so
    // the first Poll writes one.
    if (now.SecondsSinceMin() != clock_) {
        clock_ = now.SecondsSinceMin();
        recorder_.Line(fmt::format(R"({{"f":{},"e":"clock","t":{}}})", frame, clock_));
    }
    // A resume seen since the last frame (the window loop waits out a pause before the frame).
    if (engineUp && paused_ && !eng::Engine::Get().paused()) {
        paused_ = false;
        recorder_.Line(fmt::format(R"({{"f":{},"e":"pause","on":0}})", frame));
    }
    inner_->Poll(state, frame);
    // The first Poll writes the size whatever it is, so a replay does not depend on the size its
    // state starts with.
    if (first_ || state.screenSize != last_.screenSize)
        recorder_.Line(fmt::format(R"({{"f":{},"e":"size","w":{},"h":{}}})", frame,
                                   static_cast<int>(state.screenSize.x),
                                   static_cast<int>(state.screenSize.y)));
    // A press and release within one frame can leave held and position as they were; the two
    // one-frame flags make sure such a tap is still written.
    if (state.pointerPressed || state.pointerReleased || state.pointerHeld != last_.pointerHeld ||
        state.pointerPosition != last_.pointerPosition)
        recorder_.Line(fmt::format(R"({{"f":{},"e":"pointer","x":{},"y":{},"held":{},"down":{},"up":{}}})",
                                   frame, state.pointerPosition.x, state.pointerPosition.y,
                                   state.pointerHeld ? 1 : 0, state.pointerPressed ? 1 : 0,
                                   state.pointerReleased ? 1 : 0));
    if (!state.keysPressed.empty() || state.keysHeld != last_.keysHeld)
        recorder_.Line(fmt::format(R"({{"f":{},"e":"keys","held":[{}],"pressed":[{}]}})", frame,
                                   fmt::join(state.keysHeld, ","), fmt::join(state.keysPressed, ",")));
    // Looks again after the inner Poll, because handling the window's events may have paused the
    // game. A resume noted above and a new pause here can share a frame, and their order in the
    // file keeps the outcome right.
    if (engineUp && eng::Engine::Get().paused() != paused_) {
        paused_ = !paused_;
        recorder_.Line(fmt::format(R"({{"f":{},"e":"pause","on":{}}})", frame, paused_ ? 1 : 0));
    }
    last_ = state;
    first_ = false;
}

// ---------------------------------------------------------------------------------------------------

ReplayInput::ReplayInput(const ReplayFile& file, std::unique_ptr<eng::InputSource> inner)
    : file_(file), inner_(std::move(inner)) {
    // Bus keys are set aside by frame because ReplayHand sends them later, in Update. A multimap
    // keeps equal keys in insertion order, so those of one frame stay in file order.
    for (const ReplayEvent& e : file_.events)
        if (e.kind == ReplayEvent::Kind::Bus) bus_.emplace(e.frame, e.text);
}

// Takes nothing out, so asking again for a frame gives the same keys; a frame without any gives an
// empty list.
std::vector<std::string> ReplayInput::BusKeys(long frame) const {
    std::vector<std::string> keys;
    const auto [from, to] = bus_.equal_range(frame);
    for (auto it = from; it != to; ++it) keys.push_back(it->second);
    return keys;
}

void ReplayInput::Poll(eng::InputState& state, long frame) {
    if (inner_) inner_->Poll(scratch_, frame);  // the window's events: a close still quits
    // Pressed and released last for one frame, so they are cleared before the events are applied;
    // otherwise a tap on frame 120 would repeat on 121. Position, held keys and screen size are
    // left alone because the recording holds only their changes, so the caller must pass the same
    // state each time.
    state.pointerPressed = false;
    state.pointerReleased = false;
    state.keysPressed.clear();
    while (next_ < file_.events.size() && file_.events[next_].frame < frame) ++next_;
    // Events of frames already past were skipped above without being applied, so frame numbers
    // must rise one by one for nothing to be lost.
    for (; next_ < file_.events.size() && file_.events[next_].frame == frame; ++next_) {
        const ReplayEvent& e = file_.events[next_];
        switch (e.kind) {
            case ReplayEvent::Kind::Pointer:
                state.pointerPosition = e.position;
                state.pointerHeld = e.held;
                state.pointerPressed = e.down;
                state.pointerReleased = e.up;
                break;
            case ReplayEvent::Kind::Keys:
                state.keysHeld = std::set<int>(e.keysHeld.begin(), e.keysHeld.end());
                state.keysPressed = std::set<int>(e.keysPressed.begin(), e.keysPressed.end());
                break;
            case ReplayEvent::Kind::Size:
                state.screenSize = {static_cast<float>(e.number), static_cast<float>(e.number2)};
                break;
            case ReplayEvent::Kind::Pause:
                if (eng::Engine::Exists()) eng::Engine::Get().SetPaused(e.held);
                break;
            case ReplayEvent::Kind::Clock:
                // Stays in force until the next clock line, so the frames between read the same
                // second, as recorded to the second.
                eng::LocalClock::SetOverride(eng::DateTime::FromSecondsSinceMin(e.clock));
                break;
            case ReplayEvent::Kind::Ad: {
                // Handled at this frame's end, with the other work handed to the main thread.
                const auto event = static_cast<eng::MediationEvent>(e.number);
                // The unit is copied into the task, which runs after this loop has moved on.
                eng::MainThread::Post([event, unit = e.text] { AdEventTap::Inject(event, unit); });
                break;
            }
            // Bus lines go out through ReplayHand, and Print and Result lines are checked by
            // FingerprintSystem.
            default:
                break;
        }
    }
}

// Looks keys up by the same frame counter that stamped them while recording. Without an input it
// does nothing.
void ReplayHand::Update() {
    if (!input) return;
    for (const std::string& key : input->BusKeys(eng::Time::frameCount()))
        EventsManager::Instance().Send(key);
}

// ---------------------------------------------------------------------------------------------------

FingerprintSystem::FingerprintSystem(Recorder* recorder, const ReplayFile* expected)
    : recorder_(recorder), expected_(expected) {
    if (expected_)
        for (const ReplayEvent& e : expected_->events) {
            // These point into the recording's own event list, so that list must outlive this
            // object and must not change meanwhile.
            if (e.kind == ReplayEvent::Kind::Print) prints_.push_back(&e);
            if (e.kind == ReplayEvent::Kind::Result) results_.push_back(&e);
        }
    GameManager::GameOverEvent().Subscribe(this, [this](const GameOverData& data) { OnResult(data.isWin); });
}

FingerprintSystem::~FingerprintSystem() {
    // The handler captured this, so it has to be gone before the object is; the pointer is the key
    // it was subscribed under.
    GameManager::GameOverEvent().Unsubscribe(static_cast<const void*>(this));
}

void FingerprintSystem::FixedStep(float dt) {
    ++steps_;
    // Rounds because a float step is not exact: 0.02 gives 50 steps to a second. A step of 4
    // seconds would round to 0, and the floor of 1 keeps the remainder below from dividing by
    // zero.
    const long perSecond = std::max(1L, std::lround(1.0 / static_cast<double>(dt)));
    if (steps_ % perSecond != 0 || !eng::Engine::Exists()) return;
    seconds_ = static_cast<int>(steps_ / perSecond);
    const std::uint64_t print = FingerprintBodies(eng::Engine::Get().scene());
    if (recorder_)
        recorder_->Line(fmt::format(R"({{"f":{},"e":"print","s":{},"fp":"{}"}})", eng::Time::frameCount(),
                                    seconds_, Hex(print)));
    // Counted while recording too, where Check returns at once. The -1 fills the win argument,
    // which a fingerprint does not use.
    Check(ReplayEvent::Kind::Print, printsSeen_++, print, -1);
}

// Takes the poses at the moment the match ends, between the regular fingerprints, and does not
// advance the seconds.
void FingerprintSystem::OnResult(bool win) {
    if (!eng::Engine::Exists()) return;
    const std::uint64_t print = FingerprintBodies(eng::Engine::Get().scene());
    if (recorder_)
        recorder_->Line(fmt::format(R"({{"f":{},"e":"result","win":{},"fp":"{}"}})", eng::Time::frameCount(),
                                    win ? 1 : 0, Hex(print)));
    Check(ReplayEvent::Kind::Result, resultsSeen_++, print, win ? 1 : 0);
}

// Compares the nth fingerprint or result of the replay with the nth recorded. The first difference
// is kept and later ones ignored, since what follows a divergence would differ anyway.
void FingerprintSystem::Check(ReplayEvent::Kind kind, std::size_t index, std::uint64_t print, int win) {
    if (!expected_ || mismatch_) return;
    const bool isPrint = kind == ReplayEvent::Kind::Print;
    const auto& list = isPrint ? prints_ : results_;
    // A fingerprint belongs to the second just completed, a result to the one under way: a match
    // ending after 12 full seconds is reported in second 13.
    const int second = std::max(1, isPrint ? seconds_ : seconds_ + 1);
    if (index >= list.size()) {
        mismatch_ = second;
        mismatchWhat_ = isPrint ? "the replay runs on past the recorded fingerprints"
                                : "a match ends that did not end in the recording";
        return;
    }
    const ReplayEvent& want = *list[index];
    // The frame has to agree as well, so equal poses reached a frame late still count as a
    // difference.
    if (want.print != print || (isPrint && want.number != seconds_) || (!isPrint && want.number != win) ||
        want.frame != eng::Time::frameCount()) {
        mismatch_ = second;
        mismatchWhat_ = isPrint
                            ? fmt::format("the bodies stand elsewhere (fingerprint {}, recorded {})",
                                          Hex(print), Hex(want.print))
                            : fmt::format("a match ends otherwise ({} on frame {}, recorded {} on frame {})",
                                          win ? "a win" : "a loss", eng::Time::frameCount(),
                                          want.number ? "a win" : "a loss", want.frame);
    }
}

// Finds what Check cannot see, namely entries that never came. If 30 fingerprints were recorded
// and 28 were reached, the 29th names the second. Missing results are looked at only when the
// fingerprints are complete.
void FingerprintSystem::CheckComplete() {
    if (!expected_ || mismatch_) return;
    if (printsSeen_ < prints_.size()) {
        mismatch_ = prints_[printsSeen_]->number;
        mismatchWhat_ = "the replay simulated fewer seconds than the recording";
    } else if (resultsSeen_ < results_.size()) {
        mismatch_ = std::max(1, seconds_);
        mismatchWhat_ = "a match that ended in the recording did not end";
    }
}

// ---------------------------------------------------------------------------------------------------

void ObserveOutsideInput(Recorder* recorder) {
    // Both hooks hold the bare recorder pointer, so call this with null before the recorder is
    // destroyed.
    if (!recorder) {
        AdEventTap::SetFilter(nullptr);
        SelfPlayTap::Observer() = nullptr;
        return;
    }
    AdEventTap::SetFilter([recorder](eng::MediationEvent event, const std::string& unit) {
        recorder->Line(fmt::format(R"({{"f":{},"e":"ad","event":{},"unit":{}}})", eng::Time::frameCount(),
                                   static_cast<int>(event), json(unit).dump()));
        // True lets the event go on to the game; recording just listens.
        return true;
    });
    SelfPlayTap::Observer() = [recorder](const std::string& key) {
        recorder->Line(
            fmt::format(R"({{"f":{},"e":"bus","key":{}}})", eng::Time::frameCount(), json(key).dump()));
    };
}

void ReplayAdEvents(const ReplayFile* file) {
    if (!file) {
        AdEventTap::SetFilter(nullptr);
        return;
    }
    // The file's contents are not read here; a non-null pointer is enough to hold back the live
    // events, which would otherwise mix with the recorded ones.
    AdEventTap::SetFilter([](eng::MediationEvent, const std::string&) { return false; });
}

}  // namespace ink
