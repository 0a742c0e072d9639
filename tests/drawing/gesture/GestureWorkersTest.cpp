#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "src/drawing/gesture/GestureWorkers.h"
#include "support/WebSkip.h"

namespace ink {
namespace {

// Items handed out by a counter, as the recognizer hands out its shares: whoever comes takes
// the next one, and the caller's copy takes what is left.
struct SharedWork {
    explicit SharedWork(int items) : done(static_cast<std::size_t>(items)) {}
    std::atomic<int> next{0};
    std::vector<std::atomic<int>> done;
    std::vector<std::atomic<int>> places = std::vector<std::atomic<int>>(GestureWorkers::kMaxHelpers + 1);

    void operator()(int place) {
        places[static_cast<std::size_t>(place)].fetch_add(1);
        for (int i = next.fetch_add(1); i < static_cast<int>(done.size()); i = next.fetch_add(1)) {
            done[static_cast<std::size_t>(i)].fetch_add(1);
            // Long enough that helpers which are awake get some of the items.
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
    }
};

TEST(GestureWorkers, EveryItemOnceAndEveryPlaceAtMostOnceWhateverTheHelperCount) {
    GestureWorkers workers;
    // Back to back, more and fewer helpers, none, and more than may be used: a worker left out
    // of one job must neither run it nor miss the next one it is part of.
    const int counts[] = {7, 1, 3, 0, 7, 2, 7, 5, 200};
    for (int round = 0; round < 300; ++round) {
        const int helpers = counts[round % std::size(counts)];
        SharedWork work(64);
        const int took = workers.Run(helpers, [&](int place) { work(place); });
        const int expected = std::min(helpers, GestureWorkers::kMaxHelpers);
        ASSERT_GE(took, 0);
        ASSERT_LE(took, expected);
        int copies = 0;
        for (std::size_t p = 0; p < work.places.size(); ++p) {
            const int runs = work.places[p].load();
            ASSERT_LE(runs, 1) << "place " << p << " round " << round;
            ASSERT_TRUE(runs == 0 || static_cast<int>(p) <= expected) << "place " << p;
            copies += runs;
        }
        EXPECT_EQ(work.places[0].load(), 1) << "the caller always works";
        EXPECT_EQ(copies, took + 1) << "round " << round;
        for (const std::atomic<int>& item : work.done) ASSERT_EQ(item.load(), 1) << "round " << round;
    }
}

TEST(GestureWorkers, SleepingWorkersWakeForTheNextJob) {
    INK_SKIP_ON_WEB("there are no worker threads");
    GestureWorkers workers;
    for (int round = 0; round < 3; ++round) {
        // Long enough for every worker to have stopped spinning and gone to sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::atomic<int> helpersIn{0};
        const int took = workers.Run(3, [&](int place) {
            if (place != 0) {
                helpersIn.fetch_add(1);
                return;
            }
            // The caller holds the job open until all three have come (or gives up, failing).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (helpersIn.load() < 3 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        });
        EXPECT_EQ(helpersIn.load(), 3) << "round " << round;
        EXPECT_EQ(took, 3) << "round " << round;
    }
}

TEST(GestureWorkers, ACallerThatThrowsWaitsForTheHelpersAndTheWorkersGoOn) {
    GestureWorkers workers;
    std::atomic<int> helperRuns{0};
    const auto job = [&](int place) {
        if (place == 0) throw std::runtime_error("broken");
        helperRuns.fetch_add(1);
    };
    EXPECT_THROW(workers.Run(4, job), std::runtime_error);
    SharedWork work(32);
    workers.Run(4, [&](int place) { work(place); });
    for (const std::atomic<int>& item : work.done) EXPECT_EQ(item.load(), 1);
}

}  // namespace
}  // namespace ink
