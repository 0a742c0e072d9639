#pragma once
// Keeps the running routines of all components and resumes them in the frame's routine phases.
//
// Each routine waits in one place: routines waiting for scaled or real seconds sit on a wheel of
// time slots and are looked at only when their slot's time comes; those waiting for the end of the
// frame are only looked at then; the rest (a frame, a condition) are looked at every frame. Within a
// phase, routines are resumed in the order they were started. Ended routines are dropped in bulk.
#include <array>
#include <cstdint>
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
        Entry* entry;
    };
    // Timed waits on a wheel of slots, each a short span of time: filing a wait appends it to the
    // slot of its wake-up time, and a take looks only at the slots whose time has come (a slot also
    // holds waits of later turns of the wheel; they stay), whatever order the times come in.
    class TimedQueue {
    public:
        void Push(const Timed& t);
        // Appends the routines whose time has come to out, slot by slot, each slot in filing order.
        void PopDue(double now, std::vector<Entry*>& out, std::size_t& leftoversFreed);
        template <typename Pred>
        void RemoveIf(Pred pred);
        std::size_t size() const { return count_; }
        void Clear();

    private:
        static constexpr int kSlots = 256;
        static constexpr double kSlotSeconds = 1.0 / 64.0;  // a turn of the wheel lasts 4 s
        static std::int64_t SlotTime(double seconds);

        std::array<std::vector<Timed>, kSlots> slots_;
        std::vector<Timed> far_;     // beyond any sensible time (or not a number)
        std::int64_t nextSlot_ = 0;  // the first slot time not yet looked at in full
        std::size_t count_ = 0;
    };

    void Finish(Entry& e);
    // Puts a waiting routine where its current wait will be looked at.
    void File(Entry& e);
    Entry* Find(RoutineHandle handle) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // in start order, so ids ascend
    std::vector<RoutineHandle> ids_;               // entries_' ids, for finding one quickly
    std::vector<Entry*> frameWaiters_;
    std::vector<Entry*> endWaiters_;
    TimedQueue scaledWaiters_;
    TimedQueue realWaiters_;
    std::vector<Entry*> batch_;  // reused by RunPhase
    static constexpr std::size_t kMaxSpare = 4096;
    std::vector<std::unique_ptr<Entry>> spare_;  // dropped entries, reused by Start
    std::size_t stoppedCount_ = 0;               // stopped entries not yet dropped
    std::size_t timedLeftovers_ = 0;             // of those, the ones still in a timed queue
    RoutineHandle nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng
