#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/AnalyticsCollector.h"
#include "engine/platform/LocalClock.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFiles.h"

namespace eng {
namespace {

struct State {
    std::vector<std::string> queued;  // encoded lines, reported but not flushed
    std::string sending;              // flushed lines, waiting for the end of the frame
    std::size_t sendingCount = 0;
    bool failing = false;
    bool midLine = false;  // our own last write stopped inside a line; the retry finishes it
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

void HookIntoEngine() {
    State& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Engine::AddFrameEndHook([] { Analytics::Deliver(); });
    // The real SDK keeps its queue across a quit; here the queue is written before it goes.
    Engine::AddShutdownHook([] {
        Analytics::Flush();
        Analytics::Deliver();
        AnalyticsCollector::Stop();  // what it has not sent waits in its outbox
        State& st = S();
        st.queued.clear();
        st.sending.clear();
        st.sendingCount = 0;
        st.failing = false;
        st.midLine = false;
    });
}

// Appends text; `done` is how much of it reached the file, so a retry goes on from there and never
// writes a line twice. Unless `continuing` a cut-short line left by an earlier run (killed mid-write,
// a full disk) is ended first, so that it cannot swallow the next event.
bool AppendToFile(const std::filesystem::path& path, const std::string& text, bool continuing,
                  std::size_t& done, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // O_NONBLOCK: a FIFO in the file's place must not stop the game; it is refused below.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    const bool readable = fd >= 0;
    // A file we may write but not read still takes events; only its last line goes unchecked.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    done = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    std::string_view lead;
    char last = '\n';
    if (readable && !continuing && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 &&
        last != '\n')
        lead = "\n";
    int failure = WriteAll(fd, lead);
    if (failure == 0) failure = WriteAll(fd, text, &done);
    if (failure != 0) {
        error = std::strerror(failure);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

nlohmann::json AnalyticsValue::ToJson() const {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value_);
}

namespace {

// A JSON string, as nlohmann writes it; a byte that is not UTF-8 becomes U+FFFD, so a bad byte from
// the game never costs the whole log.
void AppendString(std::string& out, std::string_view text) {
    bool plain = true;
    for (unsigned char c : text)
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            plain = false;
            break;
        }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Analytics::ReportEvent(std::string_view name, AnalyticsParams params) {
    HookIntoEngine();
    // Written by hand: this runs in the middle of a frame, and a JSON tree per event costs more than
    // the event itself. The form is the one nlohmann writes (keys in order, no spaces).
    std::string line;
    line.reserve(160);
    line += "{\"event\":";
    AppendString(line, name);
    line += ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first) line += ',';
        first = false;
        AppendString(line, key);
        line += ':';
        const auto& v = value.value();
        if (const auto* text = std::get_if<std::string>(&v))
            AppendString(line, *text);
        else if (const auto* flag = std::get_if<bool>(&v))
            line += *flag ? "true" : "false";
        else
            line += value.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line += "},\"time\":";
    AppendString(line, LocalClock::Now().ToIsoString());
    line += '}';
    S().queued.push_back(std::move(line));
}

void Analytics::Flush() {
    HookIntoEngine();
    State& s = S();
    for (const std::string& line : s.queued) s.sending += line + '\n';
    AnalyticsCollector::Enqueue(s.queued);
    s.sendingCount += s.queued.size();
    s.queued.clear();
    if (!Engine::Exists()) Deliver();
}

bool Analytics::Deliver() {
    State& s = S();
    if (s.sending.empty()) return true;
    std::string error;
    std::size_t done = 0;
    const std::filesystem::path path = LogPath();
    const bool ok = AppendToFile(path, s.sending, s.midLine, done, error);
    if (done > 0) s.midLine = s.sending[done - 1] != '\n';
    s.sendingCount -= static_cast<std::size_t>(std::count(s.sending.begin(), s.sending.begin() + done, '\n'));
    s.sending.erase(0, done);
    if (!ok) {
        if (!s.failing) Log::Error("analytics: cannot write {}: {}; will retry", path.string(), error);
        s.failing = true;
        return false;
    }
    if (s.failing) Log::Info("analytics: {} written again", path.string());
    s.failing = false;
    return true;
}

std::filesystem::path Analytics::LogPath() {
    return SaveFiles::Folder() / std::string(kLogFile);
}

std::size_t Analytics::QueuedCount() {
    return S().queued.size();
}

std::size_t Analytics::SendingCount() {
    return S().sendingCount;
}

void Analytics::ResetForTests() {
    State& s = S();
    s.queued.clear();
    s.sending.clear();
    s.sendingCount = 0;
    s.failing = false;
    s.midLine = false;
}

}  // namespace eng
