#pragma once
// Keeps the running routines of all components and resumes them in the frame's routine phases.
//
// Each routine waits in one place: routines waiting for scaled or real seconds sit in a queue
// ordered by their wake-up time and cost nothing until it comes; those waiting for the end of the
// frame are only looked at then; the rest (a frame, a condition) are looked at every frame. Within a
// phase, routines are resumed in the order they were started.
#include <deque>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace eng {

void SetEndOfFramePhaseForRoutines(bool inEndPhase);

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const Component& owner, RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    void RunPhase(RoutinePhase phase);
    void Clear();
    std::size_t count() const;

private:
    struct Entry {
        RoutineHandle id = 0;
        const Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
        bool timed = false;  // in a timed queue (which may still hold it after it stopped)
    };
    struct Timed {
        double target;
        RoutineHandle id;  // ties broken by start order
        Entry* entry;
    };
    // Waits ordered by (target, id). Most waits end after every wait already queued (delays of one
    // length, or started in order of length), so those go to the end of a sorted run. The others wait
    // aside until the next take: many are sorted and merged into the run in one go, a few go into a
    // heap. Taking the due ones merges the run and the heap.
    class TimedQueue {
    public:
        void Push(const Timed& t);
        void PopDue(double now, std::vector<Entry*>& out, std::size_t& leftoversFreed);
        template <typename Pred>
        void RemoveIf(Pred pred);
        std::size_t size() const { return run_.size() + heap_.size() + aside_.size(); }
        void Clear() {
            run_.clear();
            heap_.clear();
            aside_.clear();
        }

    private:
        void Absorb();

        std::deque<Timed> run_;
        std::vector<Timed> heap_;
        std::vector<Timed> aside_;
    };

    void Finish(Entry& e);
    // Puts a waiting routine where its current wait will be looked at.
    void File(Entry& e);
    Entry* Find(RoutineHandle handle) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order, so ids ascend
    std::vector<Entry*> frameWaiters_;
    std::vector<Entry*> endWaiters_;
    TimedQueue scaledWaiters_;
    TimedQueue realWaiters_;
    std::vector<Entry*> batch_;       // reused by RunPhase
    std::size_t stoppedCount_ = 0;    // stopped entries not yet dropped
    std::size_t timedLeftovers_ = 0;  // of those, the ones still in a timed queue
    RoutineHandle nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng
