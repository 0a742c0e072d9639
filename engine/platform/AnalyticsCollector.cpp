/*
 * Carries encoded events from the main thread to an HTTP collector, with an append-only outbox
 * file as the queue between them. Start loads what an earlier run left unacknowledged and launches
 * one thread; Enqueue appends numbered lines and signals, and the thread reads them back from the
 * file, posts a batch and records the last acknowledged number in a second file. A global pointer
 * under its own mutex names the current sender; where both mutexes are held, that one is taken
 * first. In the browser build the entry points are stubs and Start returns false.
 */
#include "engine/platform/AnalyticsCollector.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/save/AtomicFile.h"

// The browser build has neither threads nor libcurl: there the events stay in the local log.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#endif

namespace eng {

#ifndef __EMSCRIPTEN__
namespace {

namespace fs = std::filesystem;

// Keeps the raw line, so a damaged outbox can be rewritten from it unchanged and a retry carries
// the same id.
struct Entry {
    long long seq = 0;
    std::string line;  // the outbox line: {"id", "seq", "event": {...}}
};

// State shared by the main thread and the worker. The mutex does not cover abort and failures,
// which are atomic because the transfer callback and FailureStreak read them without it. The
// settings do not change once the thread runs, so Post reads them unlocked.
struct Sender {
    std::mutex mutex;  // the outbox file and the fields below
    std::condition_variable wake;
    CollectorSettings settings;
    fs::path folder;
    std::string prefix;  // of this outbox's ids
    // Must stay above the mark and every number in the outbox: a new event numbered at or below
    // the mark would be taken for acknowledged and skipped.
    long long nextSeq = 1;
    long long acked = 0;
    std::size_t pending = 0;        // appended, not acknowledged
    std::uintmax_t readOffset = 0;  // of the outbox, read up to here
    std::deque<Entry> unsent;       // read, not acknowledged, in order
    bool stopping = false;
    std::atomic<bool> abort{false};
    std::atomic<int> failures{0};
    std::thread thread;

    fs::path Outbox() const { return folder / AnalyticsCollector::kOutboxFile; }
    fs::path Ack() const { return folder / AnalyticsCollector::kAckFile; }
};

// Guards the pointer in Current(), not the sender's fields. Enqueue and PendingCount hold it
// throughout, so Stop cannot delete the sender while they use it.
std::mutex& StartMutex() {
    static std::mutex m;
    return m;
}
Sender*& Current() {
    static Sender* sender = nullptr;
    return sender;
}

// Masks the random number to 48 bits, at most twelve hex digits, and pads it: 0xAB gives
// "0000000000ab". Each Start draws a new one, so ids from different runs differ even where their
// numbers are equal.
std::string RandomPrefix() {
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> dist;
    return fmt::format("{:012x}", dist(device) & 0xFFFFFFFFFFFFull);
}

// O_APPEND writes at the current end of the file, which stays right after the worker has cut the
// outbox back to zero.
bool AppendAll(const fs::path& path, const std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (const int failure = WriteAll(fd, text)) {
        error = std::strerror(failure);
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

// Temporary file, then rename: the mark is whole or not there.
void WriteAck(const Sender& s, long long acked) {
    const fs::path tmp = s.Ack().string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << acked << '\n';
        // Flushing brings out a write error, such as a full disk, before the rename could put an
        // incomplete file in place of the good mark.
        if (!out.flush()) {
            Log::Error("analytics: cannot write {}", tmp.string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, s.Ack(), ec);
    if (ec) Log::Error("analytics: cannot write {}: {}", s.Ack().string(), ec.message());
}

// Takes the first free name (x.damaged, then x.damaged-1, x.damaged-2), so earlier damaged copies
// are not overwritten.
fs::path SetAside(const fs::path& path) {
    fs::path aside = path.string() + ".damaged";
    for (int i = 1; fs::exists(aside); ++i) aside = fmt::format("{}.damaged-{}", path.string(), i);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) fs::remove_all(path, ec);
    return aside;
}

// Reads the outbox and its mark; sets damaged parts aside. Caller holds the lock.
std::vector<Entry> LoadOutbox(Sender& s) {
    std::vector<Entry> entries;
    std::error_code ec;
    if (fs::exists(s.Ack(), ec)) {
        std::ifstream in(s.Ack());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // Good means one non-negative number followed by nothing but newlines or spaces: "42\n"
        // gives 42, while "42x", an empty file or an overflow counts as damaged. errno is cleared
        // beforehand because strtoll does not reset it on success.
        const bool good = fs::is_regular_file(s.Ack(), ec) && end != text.c_str() && errno == 0 &&
                          value >= 0 &&
                          std::all_of(static_cast<const char*>(end), text.c_str() + text.size(),
                                      [](char c) { return c == '\n' || c == ' '; });
        if (good) {
            s.acked = value;
        } else {
            const fs::path aside = SetAside(s.Ack());
            Log::Warning(
                "analytics: the outbox mark {} was damaged and is set aside as {}; unacknowledged events "
                "are sent again and keep their ids",
                s.Ack().string(), aside.filename().string());
            s.acked = 0;
        }
    }
    if (!fs::exists(s.Outbox(), ec)) return entries;
    std::string text;
    bool readable = fs::is_regular_file(s.Outbox(), ec);
    if (readable) {
        std::ifstream in(s.Outbox(), std::ios::binary);
        text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        readable = !in.bad();
    }
    std::size_t damaged = 0, total = 0;
    std::size_t start = 0;
    while (readable && start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        // For the text "a\nb" the first pass takes "a" and moves start to 2; the second finds no
        // newline, takes "b" and marks it as not whole.
        const bool whole = newline != std::string::npos;
        const std::string line = text.substr(start, whole ? newline - start : std::string::npos);
        start = whole ? newline + 1 : text.size();
        if (line.empty()) continue;
        ++total;
        auto j = nlohmann::json::parse(line, nullptr, false);
        // A line without its newline was cut off by a crash: the next append would glue onto it.
        if (!whole || j.is_discarded() || !j.is_object() || !j.contains("seq") ||
            !j["seq"].is_number_integer() || !j.contains("id") || !j["id"].is_string() ||
            !j.contains("event") || !j["event"].is_object()) {
            ++damaged;
            continue;
        }
        entries.push_back({j["seq"].get<long long>(), line});
    }
    if (!readable || damaged > 0) {
        const fs::path aside = SetAside(s.Outbox());
        Log::Warning(
            "analytics: the outbox {} was damaged ({} of {} lines unreadable) and is set aside as {}; "
            "its {} readable events are kept",
            s.Outbox().string(), readable ? damaged : total, total, aside.filename().string(),
            entries.size());
        std::string good;
        // The damaged file has been moved away by now; otherwise AppendAll would add the good
        // lines behind the damage.
        for (const Entry& e : entries) good += e.line + '\n';
        std::string error;
        if (!good.empty() && !AppendAll(s.Outbox(), good, error))
            Log::Error("analytics: cannot write {}: {}", s.Outbox().string(), error);
    }
    return entries;
}

// libcurl treats a return other than the byte count as a write error; without a callback it would
// print the answer to standard output.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// A nonzero return makes libcurl break off the transfer, so Stop need not sit out the timeout.
int Progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Sender*>(data)->abort.load() ? 1 : 0;
}

// One POST; true for a 2xx answer. describe gets what went wrong.
bool Post(Sender& s, const std::string& body, const std::string& key, std::string& describe) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        describe = "no HTTP client";
        return false;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, ("Idempotency-Key: " + key).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, s.settings.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its 3xx status and so counts as a failed post.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which does not go together with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps pointers to this list and to the body, not copies, so both must live until
    // curl_easy_perform returns.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(s.settings.timeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(s.settings.connectTimeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // Progress is off by default in libcurl, and the callback below would then not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        describe = curl_easy_strerror(code);
        return false;
    }
    if (status < 200 || status > 299) {
        describe = fmt::format("HTTP {}", status);
        return false;
    }
    return true;
}

// Takes the lines appended since the last read (whole lines only). Caller holds the lock; what the
// main thread appends is always whole, valid lines, so only the start-up read checks for damage.
void ReadAppended(Sender& s) {
    std::ifstream in(s.Outbox(), std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(s.readOffset));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t whole = text.rfind('\n');
    if (whole == std::string::npos) return;
    // The offset advances by whole lines only: at 100, reading "ab\ncd\n" finds the last newline
    // at index 5 and moves it to 106.
    s.readOffset += whole + 1;
    std::size_t at = 0;
    while (at <= whole) {
        const std::size_t newline = text.find('\n', at);
        const std::string line = text.substr(at, newline - at);
        at = newline + 1;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("seq") || !j["seq"].is_number_integer()) continue;
        const long long seq = j["seq"].get<long long>();
        if (seq > s.acked) s.unsent.push_back({seq, line});
    }
}

// The worker's loop: read, sleep if nothing is unsent, otherwise post one batch and either move
// the mark or back off. The mutex is released during the post and the waits, so Enqueue does not
// wait for the network.
void Run(Sender& s) {
    std::unique_lock<std::mutex> lock(s.mutex);
    float backoff = s.settings.firstRetrySeconds;
    while (!s.stopping) {
        ReadAppended(s);
        if (s.unsent.empty()) {
            // Everything is acknowledged: start the outbox afresh (the mark keeps the count).
            std::error_code ec;
            // Cuts the file only if it holds nothing beyond what was read; the mutex keeps Enqueue
            // from appending between the check and the cut. Should the cut fail, rereading from 0
            // skips the lines up to the mark.
            if (s.readOffset > 0 && fs::file_size(s.Outbox(), ec) == s.readOffset) {
                fs::resize_file(s.Outbox(), 0, ec);
                s.readOffset = 0;
            }
            s.pending = 0;
            // The condition is tested before sleeping and after each wake, so an earlier signal is
            // not lost and a spurious one changes nothing.
            s.wake.wait(lock, [&] { return s.stopping || s.pending > 0; });
            continue;
        }
        // The entries stay in unsent until they are acknowledged. With 120 waiting and a batch
        // size of 50, successful rounds send 50, 50 and 20.
        const std::vector<Entry> batch(
            s.unsent.begin(),
            s.unsent.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                   s.unsent.size(), static_cast<std::size_t>(s.settings.batchSize))));
        lock.unlock();
        nlohmann::json events = nlohmann::json::array();
        for (const Entry& e : batch) {
            auto j = nlohmann::json::parse(e.line);
            nlohmann::json event = j["event"];
            event["id"] = j["id"];
            events.push_back(std::move(event));
        }
        // Invalid UTF-8 is replaced instead of throwing, since an exception leaving the thread
        // would end the process.
        const std::string body = nlohmann::json{{"events", std::move(events)}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
        // First id and last number, as in "p-7..56". An unchanged retry repeats the key; a batch
        // that has grown in the meantime gets a new one, while its events keep their ids.
        const std::string key = nlohmann::json::parse(batch.front().line)["id"].get<std::string>() + ".." +
                                std::to_string(batch.back().seq);
        std::string what;
        const bool ok = Post(s, body, key, what);
        lock.lock();
        // Tested before the result, so a post broken off by Stop is neither counted nor logged as
        // a failure.
        if (s.stopping) break;
        if (ok) {
            s.acked = batch.back().seq;
            WriteAck(s, s.acked);
            s.unsent.erase(s.unsent.begin(), s.unsent.begin() + static_cast<std::ptrdiff_t>(batch.size()));
            s.pending -= std::min(s.pending, batch.size());
            if (s.failures.load() > 0) Log::Info("analytics: the collector takes events again");
            s.failures = 0;
            backoff = s.settings.firstRetrySeconds;
            continue;
        }
        // fetch_add returns the old value, so only the first failure of a streak is logged.
        if (s.failures.fetch_add(1) == 0)
            Log::Warning(
                "analytics: the collector did not take {} events ({}); they wait in the outbox and are "
                "sent again",
                batch.size(), what);
        s.wake.wait_for(lock, std::chrono::duration<float>(backoff), [&] { return s.stopping; });
        // With the default settings the waits are 2, 4, 8, 16, 32, 64 and then 120 seconds. New
        // events do not shorten a wait, as its condition looks at stopping alone.
        backoff = std::min(backoff * 2.0f, s.settings.maxRetrySeconds);
    }
}

}  // namespace
#endif

bool AnalyticsCollector::IsAcceptableUrl(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/' || rest.size() > 2000) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7F; });
}

#ifdef __EMSCRIPTEN__

bool AnalyticsCollector::Start(const CollectorSettings&, const std::filesystem::path&) {
    Log::Warning(
        "analytics: a collector cannot be reached from the browser build; events stay in the local log");
    return false;
}
void AnalyticsCollector::Stop() {}
bool AnalyticsCollector::Running() {
    return false;
}
void AnalyticsCollector::Enqueue(const std::vector<std::string>&) {}
std::size_t AnalyticsCollector::PendingCount() {
    return 0;
}
int AnalyticsCollector::FailureStreak() {
    return 0;
}

#else

bool AnalyticsCollector::Start(const CollectorSettings& settings, const fs::path& folder) {
    if (!IsAcceptableUrl(settings.url)) {
        Log::Error(
            "analytics: the collector link is not an http or https link; events stay in the local log only");
        return false;
    }
    // Comes before the guard because Stop locks StartMutex itself, and locking a std::mutex twice
    // on one thread is undefined. A refused link returns earlier and leaves a running sender
    // alone.
    Stop();
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::lock_guard<std::mutex> guard(StartMutex());
    auto* s = new Sender();
    s->settings = settings;
    // An empty batch would leave batch.front() in Run without an element. The lower bounds on the
    // waits keep a failing collector from being retried without a pause.
    s->settings.batchSize = std::max(1, settings.batchSize);
    s->settings.firstRetrySeconds = std::max(0.01f, settings.firstRetrySeconds);
    s->settings.maxRetrySeconds = std::max(s->settings.firstRetrySeconds, settings.maxRetrySeconds);
    s->folder = folder;
    s->prefix = RandomPrefix();
    std::error_code ec;
    fs::create_directories(folder, ec);
    {
        // The sequence must be known before the first Enqueue: read the outbox now (it is small).
        std::lock_guard<std::mutex> lock(s->mutex);
        for (Entry& e : LoadOutbox(*s)) {
            s->nextSeq = std::max(s->nextSeq, e.seq + 1);
            if (e.seq > s->acked) s->unsent.push_back(std::move(e));
        }
        s->pending = s->unsent.size();
        // Covers an outbox that was emptied: with the mark at 40 and no lines, numbering goes on
        // at 41.
        s->nextSeq = std::max(s->nextSeq, s->acked + 1);
        // The thread starts reading at the end of the file, because the entries before it are
        // already in unsent and would be queued twice.
        s->readOffset = fs::exists(s->Outbox(), ec) ? fs::file_size(s->Outbox(), ec) : 0;
        if (ec) s->readOffset = 0;
    }
    s->thread = std::thread([s] { Run(*s); });
    Current() = s;
    Log::Info("analytics: events also go to the collector");
    return true;
}

// Takes the pointer out under StartMutex and lets go before joining, so other callers are not held
// up; a second call finds null and returns.
void AnalyticsCollector::Stop() {
    Sender* s = nullptr;
    {
        std::lock_guard<std::mutex> guard(StartMutex());
        s = Current();
        Current() = nullptr;
    }
    if (!s) return;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        // Set under the mutex, so the worker cannot test its condition, miss the change and then
        // sleep through the signal.
        s->stopping = true;
        s->abort = true;
    }
    s->wake.notify_all();
    // The worker uses the sender until Run returns, so the join must come before the delete.
    if (s->thread.joinable()) s->thread.join();
    delete s;
}

bool AnalyticsCollector::Running() {
    std::lock_guard<std::mutex> guard(StartMutex());
    return Current() != nullptr;
}

void AnalyticsCollector::Enqueue(const std::vector<std::string>& events) {
    std::lock_guard<std::mutex> guard(StartMutex());
    Sender* s = Current();
    if (!s || events.empty()) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    std::string text;
    std::size_t added = 0;
    for (const std::string& encoded : events) {
        auto event = nlohmann::json::parse(encoded, nullptr, false);
        if (event.is_discarded()) continue;
        const long long seq = s->nextSeq++;
        nlohmann::json line = {
            {"id", fmt::format("{}-{}", s->prefix, seq)}, {"seq", seq}, {"event", std::move(event)}};
        text += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        ++added;
    }
    std::string error;
    if (!AppendAll(s->Outbox(), text, error)) {
        Log::Error("analytics: cannot write {}: {}; these events reach the local log only",
                   s->Outbox().string(), error);
        return;
    }
    // Raised only once the lines are in the file, because the worker wakes on this count and then
    // looks for them there.
    s->pending += added;
    s->wake.notify_all();
}

std::size_t AnalyticsCollector::PendingCount() {
    std::lock_guard<std::mutex> guard(StartMutex());
    Sender* s = Current();
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->pending;
}

// StartMutex keeps the sender alive during the read; the counter is atomic, so the sender's own
// mutex is not needed.
int AnalyticsCollector::FailureStreak() {
    std::lock_guard<std::mutex> guard(StartMutex());
    Sender* s = Current();
    return s ? s->failures.load() : 0;
}

#endif

}  // namespace eng
