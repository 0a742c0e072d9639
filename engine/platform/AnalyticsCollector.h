#pragma once
// Sends the analytics events in batches over HTTP to a collector, on a thread of its own, so posting
// never holds up a frame. Every flushed event is first appended to an outbox file in the save folder
// (on the main thread, like the local log), and leaves it only once the collector has acknowledged
// it with a 2xx answer; so a crash, a quit or a failed post loses nothing, and what was acknowledged
// is not sent again. A failed post is retried with a doubling wait (firstRetry up to maxRetry).
//
// Each event carries an "id" (the outbox's own random prefix and a sequence number) that stays the
// same on every retry, so a collector can drop the copy it already has when an answer was lost on the
// way back (the connection closed mid-response). A damaged outbox (unreadable lines, a cut-off last
// line, a damaged acknowledgement mark) is set aside next to it with one clear message; its readable
// events are kept and the game goes on.
//
// Batch body: {"events": [{"id": "...", "event": "...", "params": {...}, "time": "..."}, ...]}.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct CollectorSettings {
    std::string url;  // http:// or https:// only
    int batchSize = 50;
    float timeoutSeconds = 10.0f;
    float connectTimeoutSeconds = 5.0f;
    float firstRetrySeconds = 2.0f;
    float maxRetrySeconds = 120.0f;
};

class AnalyticsCollector {
public:
    static constexpr const char* kOutboxFile = "analytics-outbox.jsonl";
    static constexpr const char* kAckFile = "analytics-outbox.ack";

    // Whether url is a link the collector may post to: http or https, a host, no spaces or control
    // characters.
    static bool IsAcceptableUrl(const std::string& url);
    // Starts the sender for the outbox in folder (the save folder); a running one is stopped first.
    // false (logged) for a link that is not acceptable.
    static bool Start(const CollectorSettings& settings, const std::filesystem::path& folder);
    // Stops the sender (a post under way is broken off); the outbox stays for the next start.
    static void Stop();
    static bool Running();

    // Main thread: appends encoded events (one JSON object each) to the outbox and wakes the sender.
    static void Enqueue(const std::vector<std::string>& events);
    // Events in the outbox not acknowledged yet.
    static std::size_t PendingCount();
    // Consecutive failed posts (0 after a success).
    static int FailureStreak();
};

}  // namespace eng
