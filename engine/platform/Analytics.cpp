#include "engine/platform/Analytics.h"

#include <fcntl.h>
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
#include "engine/save/SaveFiles.h"

namespace eng {
namespace {

struct State {
    std::vector<std::string> queued;  // encoded lines, reported but not flushed
    std::string sending;              // flushed lines, waiting for the end of the frame
    std::size_t sendingCount = 0;
    bool failing = false;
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
    });
}

// Appends text; `done` is how much of it reached the file, so a retry goes on from there and never
// writes a line twice.
bool AppendToFile(const std::filesystem::path& path, const std::string& text, std::size_t& done,
                  std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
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

void Analytics::ReportEvent(std::string_view name, AnalyticsParams params) {
    HookIntoEngine();
    nlohmann::json params_json = nlohmann::json::object();
    for (const auto& [key, value] : params) params_json[key] = value.ToJson();
    nlohmann::json line = {{"event", std::string(name)},
                           {"params", std::move(params_json)},
                           {"time", LocalClock::Now().ToIsoString()}};
    // Names and values come from the game, but a bad byte must not cost the whole log.
    S().queued.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
    const bool ok = AppendToFile(path, s.sending, done, error);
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
}

}  // namespace eng
