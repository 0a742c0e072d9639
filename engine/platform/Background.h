#pragma once
// Work for a worker thread: RunInBackground starts it and hands back its result to come. Where there
// are no threads (the browser build), or none can be had, the work is deferred and runs on the
// caller at the first ask. A fork waits for every piece still running (a forked child has none of its
// parent's threads, so it could neither finish nor join them), and so does the program's exit.
//
//   std::shared_future<Canvas> later = eng::RunInBackground<Canvas>(&PaintCoin);
//   ...
//   const Canvas& coin = later.get();  // waits if it is not done yet
#include <chrono>
#include <functional>
#include <future>
#include <system_error>

namespace eng {

namespace background {
// Whether this build has threads at all.
constexpr bool kThreads =
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    true;
#else
    false;
#endif
// Keeps a running piece for the fork and the exit; done() must not wait, join() waits and joins.
void Track(std::function<bool()> done, std::function<void()> join);
// Once a process: the work runs on the caller because no worker could be started.
void SayNoWorker(const std::system_error& e);
}  // namespace background

// Waits until every piece started by RunInBackground is done, and joins its worker.
void WaitForBackgroundWork();

template <class T>
std::shared_future<T> RunInBackground(std::function<T()> work) {
    if constexpr (background::kThreads) {
        try {
            std::shared_future<T> later = std::async(std::launch::async, work).share();
            background::Track(
                [later] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                [later] { later.wait(); });  // wait() also joins the finished worker
            return later;
        } catch (const std::system_error& e) {
            background::SayNoWorker(e);
        }
    }
    return std::async(std::launch::deferred, std::move(work)).share();
}

}  // namespace eng
