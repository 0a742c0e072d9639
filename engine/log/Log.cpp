/*
 * Passes each message to the installed sink or, without one, writes it to standard error. A single
 * mutex covers both writing and swapping the sink, so messages from several threads go out one at
 * a time.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& Quiet() {
    static bool quiet = false;
    return quiet;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // The sink runs with the mutex held, and that mutex is not recursive, so a sink must not
        // log or call SetSink itself.
        CurrentSink()(level, message);
        return;
    }
    // Quiet applies to standard error only; a sink has already received its Info lines above.
    if (level == LogLevel::Info && Quiet()) return;
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    auto old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetQuiet(bool quiet) { Quiet() = quiet; }

}  // namespace eng
