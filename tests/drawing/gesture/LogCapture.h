/*
 * Takes over the global log sink while an object lives and keeps the lines with their levels, so
 * that a test can count them. The old sink comes back at the end, so nested captures must end in
 * reverse order.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace ink::test {

// Collects log lines for the lifetime of the object.
class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    LogCapture() {
        previous_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            // text is only a view, so it is copied to outlast the call.
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { eng::Log::SetSink(std::move(previous_)); }
    // The installed sink points at this object, so it must not be copied.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(eng::LogLevel level) const {
        int n = 0;
        for (const Line& l : lines) n += l.level == level ? 1 : 0;
        return n;
    }

    // Lines holding text.
    int Count(const std::string& text) const {
        int n = 0;
        for (const Line& l : lines) n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<Line> lines;

private:
    eng::Log::Sink previous_;
};

}  // namespace ink::test
