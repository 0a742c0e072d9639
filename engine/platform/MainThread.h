#pragma once
// Hands work from any thread to the main thread, the way a phone SDK's callbacks arrive: Post may be
// called from any thread; the posted work runs on the main thread at the end of a frame, in the order
// posted. PostAfter waits the given real seconds first (main thread only). Work still queued when the
// engine shuts down is dropped, so posted work must not own anything that has to be released.
#include <cstddef>
#include <functional>

namespace eng {

class MainThread {
public:
    static void Post(std::function<void()> work);
    static void PostAfter(float realSeconds, std::function<void()> work);
    // Runs the work that is due (the engine does at every frame end).
    static void RunPending();
    static std::size_t PendingCount();
};

}  // namespace eng
