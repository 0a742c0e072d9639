#pragma once
// Stand-in for the analytics SDK. The game reports named events with a few values; like the real SDK
// the calls return at once and the sending happens later: Flush hands the queued events over, and they
// reach the log at the end of the current frame (at once when no engine runs). The log is
// "analytics.jsonl" in the save folder, one JSON object per line:
//     {"event":"level_finish","params":{"level":"Platform","result":true,"time":12.0},"time":"2026-05-01T10:00:00"}
// "time" is the local date and time of the report. Events reported but never flushed are written when
// the engine shuts down, so quitting loses nothing. A failed write is logged once per streak of failures
// and retried at the next frame end. Main thread only.
//
// When a collector runs (AnalyticsCollector), every flushed event also goes to its outbox and from
// there over HTTP.
#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// A parameter value: text, a flag or a number (the SDK's three kinds).
class AnalyticsValue {
public:
    AnalyticsValue(std::string text) : value_(std::move(text)) {}
    AnalyticsValue(const char* text) : value_(std::string(text)) {}
    AnalyticsValue(bool flag) : value_(flag) {}
    AnalyticsValue(float number) : value_(static_cast<double>(number)) {}
    AnalyticsValue(double number) : value_(number) {}

    const std::variant<std::string, bool, double>& value() const { return value_; }
    nlohmann::json ToJson() const;

private:
    std::variant<std::string, bool, double> value_;
};

using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

class Analytics {
public:
    static constexpr std::string_view kLogFile = "analytics.jsonl";

    static void ReportEvent(std::string_view name, AnalyticsParams params = {});
    static void Flush();

    static std::filesystem::path LogPath();
    static std::size_t QueuedCount();   // reported, not flushed yet
    static std::size_t SendingCount();  // flushed, not written yet

    // Writes every flushed event now; the engine calls it at the end of each frame.
    static bool Deliver();
    // Forgets everything queued without writing it.
    static void ResetForTests();
};

}  // namespace eng
