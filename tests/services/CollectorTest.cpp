// Analytics delivery to a collector over HTTP: a collector on 127.0.0.1, started inside the test,
// refuses, times out, answers 500, closes mid-response or is absent, and every event still arrives
// exactly once after it comes back; a quit loses nothing; a damaged outbox is set aside and the
// readable events go on; only http and https links are taken.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/AnalyticsCollector.h"
#include "engine/save/SaveFiles.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

namespace fs = std::filesystem;

// A tiny HTTP collector. It keeps what it stores by event id, as a real one drops a copy it has.
class TestCollector {
public:
    // Refuse drops the connection before reading. Timeout and Status500 read the whole request but
    // store nothing. CloseMidResponse stores the batch and then breaks off its answer. Absent has
    // no listening socket, so connecting itself fails.
    enum class Mode { Ok, Refuse, Timeout, Status500, CloseMidResponse, Absent };

    // Port 0 lets the kernel pick a free port. The socket listens before the thread starts, so
    // Url() is valid and connections can queue as soon as the constructor returns.
    TestCollector() {
        Listen(0);
        thread_ = std::thread([this] { Serve(); });
    }
    // The loops in Serve and Handle check stop_ between short waits, so the join ends soon. The
    // socket is closed only after it, when the thread can no longer poll that descriptor.
    ~TestCollector() {
        stop_ = true;
        thread_.join();
        if (listen_ >= 0) ::close(listen_);
    }

    // Called from the test's thread while Serve runs, so listen_ changes only under mutex_. Coming
    // back from Absent binds port_ again, which keeps a Url() handed out earlier valid.
    void SetMode(Mode mode) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (mode != Mode::Absent && listen_ < 0) Listen(port_);
        if (mode == Mode::Absent && listen_ >= 0) {
            ::close(listen_);
            listen_ = -1;
        }
        mode_ = mode;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    int attempts() const { return attempts_; }
    // Returns a copy made under the lock, so a test can walk it while the server thread goes on
    // storing.
    std::map<std::string, std::string> Stored() {  // id -> event name
        std::lock_guard<std::mutex> lock(mutex_);
        return stored_;
    }
    // A batch sent twice raises this count but not the size of Stored(), and that difference is
    // how a test sees a repeated delivery.
    int received() {  // events in bodies read, copies included
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    // Takes no lock itself: the constructor calls it before the thread exists, and SetMode calls
    // it with the non-recursive mutex_ already held.
    void Listen(int port) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // SO_REUSEADDR allows the same port to be bound again while closed connections still
        // linger on it, which the return from Absent needs.
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "bind";
        ::listen(listen_, 16);
        // With port 0 the real port is known only after bind, so it is read back from the socket.
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }

    // One thread serves one connection at a time. While Handle holds a client in Timeout, further
    // connections wait in the listen backlog.
    void Serve() {
        while (!stop_) {
            int fd;
            {
                // Only the copy of listen_ is made under the lock. Polling with it held would make
                // SetMode and Stored() wait for the poll.
                std::lock_guard<std::mutex> lock(mutex_);
                fd = listen_;
            }
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0) continue;
            std::unique_lock<std::mutex> lock(mutex_);
            // SetMode may have closed or replaced the socket during the poll, so the loop starts
            // over when listen_ has changed.
            if (listen_ != fd) continue;
            const int client = ::accept(fd, nullptr, nullptr);
            // Read under the same lock as the accept, so a connection is answered in the mode it
            // was accepted in, even if SetMode is called meanwhile.
            const Mode mode = mode_;
            // Handle locks mutex_ itself to store events, and a client held in Timeout is released
            // by SetMode, which needs the lock too.
            lock.unlock();
            if (client < 0) continue;
            ++attempts_;
            Handle(client, mode);
            ::close(client);
        }
    }

    void Handle(int client, Mode mode) {
        if (mode == Mode::Refuse) return;  // closed at once
        std::string request;
        char buffer[4096];
        std::size_t bodyStart = std::string::npos, length = 0;
        while (!stop_) {
            pollfd p{client, POLLIN, 0};
            // Waits in slices of 20 ms so that a silent client cannot keep the thread from seeing
            // stop_.
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            // 0 means the client closed and a negative value an error; either way the incomplete
            // request is dropped and nothing is stored.
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
            // Looks for the end of the headers until it is found once. If the blank line starts at
            // offset 150, the body starts at 154, and with a Content-Length of 30 the request is
            // complete at 184 bytes.
            if (bodyStart == std::string::npos &&
                (bodyStart = request.find("\r\n\r\n")) != std::string::npos) {
                bodyStart += 4;
                // The name is matched exactly as written here, 16 characters with the colon and
                // the space. stoul stops at the carriage return after the digits.
                const auto at = request.find("Content-Length: ");
                length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
            }
            if (bodyStart != std::string::npos && request.size() >= bodyStart + length) break;
        }
        // Keeps the connection open without an answer until the mode changes or the collector
        // stops. mode_ is atomic because this loop reads it without the lock.
        if (mode == Mode::Timeout) {
            while (!stop_ && mode_ == Mode::Timeout)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
        // Answers before the body is parsed, so a batch refused with 500 adds nothing to received_
        // or stored_.
        if (mode == Mode::Status500) {
            Write(client,
                  "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        // Parsing without exceptions turns a bad body into a discarded value; an exception leaving
        // this thread would end the test program.
        auto body = nlohmann::json::parse(request.substr(bodyStart), nullptr, false);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!body.is_discarded())
                for (const auto& e : body["events"]) {
                    ++received_;
                    // A repeated id overwrites its own entry, so a batch sent again leaves the map
                    // at the same size.
                    stored_[e["id"].get<std::string>()] = e["event"].get<std::string>();
                }
        }
        // The events are stored by now. The answer promises 100 bytes and sends 4 before the
        // close, so the client cannot tell that its batch arrived and has to send it again.
        if (mode == Mode::CloseMidResponse)
            Write(client, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"ok");
        else
            Write(client, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    }
    static void Write(int client, const std::string& text) {
        (void)!::write(client, text.data(), text.size());
    }

    std::mutex mutex_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<Mode> mode_{Mode::Ok};
    std::map<std::string, std::string> stored_;
    int received_ = 0;
    std::atomic<int> attempts_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class CollectorTest : public test::EngineTest {
protected:
    CollectorTest() { eng::SaveFiles::SetFolder(dir_.path()); }
    // Runs before the members are destroyed, so delivery stops while the server and the temporary
    // folder still exist.
    ~CollectorTest() override {
        eng::AnalyticsCollector::Stop();
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
    }
    // Short times keep the failure cases quick. With batches of 4, the 6 events of the first test
    // need at least two requests.
    eng::CollectorSettings Settings() const {
        eng::CollectorSettings s;
        s.url = server.Url();
        s.batchSize = 4;
        s.timeoutSeconds = 0.3f;
        s.connectTimeoutSeconds = 0.3f;
        s.firstRetrySeconds = 0.02f;
        s.maxRetrySeconds = 0.1f;
        return s;
    }
    // Returns once the events are flushed and a frame has run. Delivery over HTTP goes on after
    // that, so callers wait for its result with WaitFor.
    void Report(int count, const std::string& name) {
        for (int i = 0; i < count; ++i) eng::Analytics::ReportEvent(name, {{"n", static_cast<double>(i)}});
        eng::Analytics::Flush();
        Frames(1);
    }
    // Waits (real time, at most 10 s) until done.
    static bool WaitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // No frames run in here, so the condition has to come true through another thread's work.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // A multiset keeps equal names with different ids apart, so an event stored under two ids
    // would be counted twice.
    std::multiset<std::string> StoredNames() {
        std::multiset<std::string> names;
        for (const auto& [id, name] : server.Stored()) names.insert(name);
        return names;
    }

    test::TempDir dir_;
    TestCollector server;
};

TEST_F(CollectorTest, EveryEventArrivesExactlyOnceAfterTheCollectorComesBack) {
    using M = TestCollector::Mode;
    struct Case {
        const char* what;
        M mode;
        bool bodyReached;  // the collector stored the batch before the failure
    };
    const Case cases[] = {{"refusing", M::Refuse, false},
                          {"timing out", M::Timeout, true},
                          {"answering 500", M::Status500, false},
                          {"closing mid-response", M::CloseMidResponse, true},
                          {"absent", M::Absent, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A collector of its own gives each case empty counts, and the emptied folder below keeps
        // the previous case's outbox out of it.
        TestCollector fresh;
        server.SetMode(M::Ok);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        eng::CollectorSettings settings = Settings();
        settings.url = fresh.Url();
        // Set before Start, so the first attempt already meets the failure.
        fresh.SetMode(c.mode);
        ASSERT_TRUE(eng::AnalyticsCollector::Start(settings, dir_.path()));
        test::LogCatcher log;
        Report(6, "during");
        // Waiting for the second failure gives the check for one message its meaning: after a
        // single attempt there could hardly be two.
        ASSERT_TRUE(WaitFor([] { return eng::AnalyticsCollector::FailureStreak() >= 2; }));
        EXPECT_EQ(eng::AnalyticsCollector::PendingCount(), 6u) << "nothing is dropped while failing";
        EXPECT_EQ(log.Count("the collector did not take"), 1) << "one message per streak";
        fresh.SetMode(M::Ok);
        Report(3, "after");
        ASSERT_TRUE(WaitFor([] { return eng::AnalyticsCollector::PendingCount() == 0; }));
        const auto stored = fresh.Stored();
        EXPECT_EQ(stored.size(), 9u);
        std::multiset<std::string> names;
        for (const auto& [id, name] : stored) names.insert(name);
        EXPECT_EQ(names.count("during"), 6u);
        EXPECT_EQ(names.count("after"), 3u);
        // Only a batch whose answer was lost is sent again, with the same ids.
        if (!c.bodyReached) {
            // In these modes the failed attempts stored nothing, so the count is exactly 6 + 3.
            EXPECT_EQ(fresh.received(), 9);
        }
        // Acknowledged events are not sent again, also not after a restart.
        const int received = fresh.received();
        eng::AnalyticsCollector::Stop();
        ASSERT_TRUE(eng::AnalyticsCollector::Start(settings, dir_.path()));
        // That nothing is sent cannot be waited for, so the restarted collector gets 100 ms,
        // several times the first retry delay of 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(fresh.received(), received);
        EXPECT_EQ(fs::file_size(dir_.path() / eng::AnalyticsCollector::kOutboxFile), 0u);
        EXPECT_EQ(log.Count("takes events again"), 1);
        eng::AnalyticsCollector::Stop();
    }
}

TEST_F(CollectorTest, EventsOfAQuitWhileOfflineGoOutAtTheNextStart) {
    server.SetMode(TestCollector::Mode::Absent);
    ASSERT_TRUE(eng::AnalyticsCollector::Start(Settings(), dir_.path()));
    Report(5, "offline");
    // One failure shows that sending was tried before the quit, so the events on disk are ones the
    // collector could not deliver.
    ASSERT_TRUE(WaitFor([] { return eng::AnalyticsCollector::FailureStreak() >= 1; }));
    eng::AnalyticsCollector::Stop();  // the game quits (or crashes): the outbox is on disk
    std::ifstream outbox(dir_.path() / eng::AnalyticsCollector::kOutboxFile);
    int lines = 0;
    for (std::string line; std::getline(outbox, line);) ++lines;
    EXPECT_EQ(lines, 5);
    server.SetMode(TestCollector::Mode::Ok);
    ASSERT_TRUE(eng::AnalyticsCollector::Start(Settings(), dir_.path()));
    ASSERT_TRUE(WaitFor([] { return eng::AnalyticsCollector::PendingCount() == 0; }));
    EXPECT_EQ(StoredNames().count("offline"), 5u);
    // Five received and five stored together mean that none was lost and none sent twice.
    EXPECT_EQ(server.received(), 5);
}

TEST_F(CollectorTest, ADamagedOutboxIsSetAsideAndItsReadableEventsGoOn) {
    // An outbox line holds the id, a sequence number and the event with its own name inside. The
    // sequence number is what the mark in the ack file refers to.
    const std::string good1 = R"({"id":"aa-1","seq":1,"event":{"event":"one","params":{}}})";
    const std::string good2 = R"({"id":"aa-2","seq":2,"event":{"event":"two","params":{}}})";
    struct Case {
        const char* what;
        std::string outbox;
        std::string ack;  // "" for none
        // How many of the old events must still arrive. With the mark at 1, aa-1 (seq 1) counts as
        // taken and only aa-2 is sent.
        std::size_t expected;
    };
    const Case cases[] = {
        {"garbage line", good1 + "\n\x01\xff{{not json\n" + good2 + "\n", "", 2},
        {"cut-off last line", good1 + "\n" + good2 + "\n" + R"({"id":"aa-3","se)", "", 2},
        {"line without an id", good1 + "\n" + R"({"seq":5,"event":{}})" + "\n", "", 1},
        {"damaged mark", good1 + "\n" + good2 + "\n", "x7\x02", 2},
        {"mark says one was taken", good1 + "\n" + good2 + "\n", "1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCollector fresh;
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Start reads it. Binary mode keeps the damaged bytes as they are.
        std::ofstream(dir_.path() / eng::AnalyticsCollector::kOutboxFile, std::ios::binary) << c.outbox;
        if (!c.ack.empty()) std::ofstream(dir_.path() / eng::AnalyticsCollector::kAckFile) << c.ack;
        test::LogCatcher log;
        eng::CollectorSettings settings = Settings();
        settings.url = fresh.Url();
        ASSERT_TRUE(eng::AnalyticsCollector::Start(settings, dir_.path()));
        Report(1, "new");  // the game goes on
        ASSERT_TRUE(WaitFor([] { return eng::AnalyticsCollector::PendingCount() == 0; }));
        // The one extra is the event reported after the start: for the garbage line, 2 + 1 = 3.
        EXPECT_EQ(fresh.Stored().size(), c.expected + 1);
        EXPECT_EQ(fresh.Stored().count("aa-1") + fresh.Stored().count("aa-2"), c.expected);
        // Decided by the case's label, so renaming that label changes what the checks below
        // expect.
        const bool damaged = std::string(c.what) != "mark says one was taken";
        EXPECT_EQ(log.Count("set aside"), damaged ? 1 : 0);
        int asideFiles = 0;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            asideFiles += entry.path().string().find(".damaged") != std::string::npos ? 1 : 0;
        EXPECT_EQ(asideFiles, damaged ? 1 : 0);
        eng::AnalyticsCollector::Stop();
    }
}

TEST_F(CollectorTest, OnlyHttpAndHttpsLinksAreTaken) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {{"https://collect.example.org/v1/events", true},
                          {"http://127.0.0.1:8080/e", true},
                          {"file:///etc/passwd", false},
                          {"ftp://example.org/e", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://a.example/e vil", false},
                          {"https://a.example/\n", false},
                          {"gopher://a.example", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(eng::AnalyticsCollector::IsAcceptableUrl(c.url), c.ok);
    }
    test::LogCatcher log;
    eng::CollectorSettings settings = Settings();
    settings.url = "file:///etc/passwd";
    // Start applies the link check itself, so a refused link leaves nothing running even if the
    // caller did not ask IsAcceptableUrl first.
    EXPECT_FALSE(eng::AnalyticsCollector::Start(settings, dir_.path()));
    EXPECT_FALSE(eng::AnalyticsCollector::Running());
    EXPECT_EQ(log.Count("not an http or https link"), 1);
}

}  // namespace
}  // namespace ink
