#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace eng {

namespace {

bool Before(const auto& a, const auto& b) {
    return a.target < b.target || (a.target == b.target && a.id < b.id);
}
// The std heap functions keep the greatest element in front; this makes it the earliest.
bool Later(const auto& a, const auto& b) {
    return Before(b, a);
}

}  // namespace

// [SECTION] Timed queue

void RoutineScheduler::TimedQueue::Push(const Timed& t) {
    if (run_.empty() || !Before(t, run_.back())) {
        run_.push_back(t);
        return;
    }
    aside_.push_back(t);
}

void RoutineScheduler::TimedQueue::Absorb() {
    if (aside_.empty()) return;
    const auto before = [](const Timed& a, const Timed& b) { return Before(a, b); };
    if (aside_.size() * 16 >= run_.size()) {
        std::sort(aside_.begin(), aside_.end(), before);
        std::deque<Timed> merged;
        std::merge(run_.begin(), run_.end(), aside_.begin(), aside_.end(), std::back_inserter(merged),
                   before);
        run_.swap(merged);
    } else {
        const auto later = [](const Timed& a, const Timed& b) { return Later(a, b); };
        for (const Timed& t : aside_) {
            heap_.push_back(t);
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
    }
    aside_.clear();
}

void RoutineScheduler::TimedQueue::PopDue(double now, std::vector<Entry*>& out, std::size_t& leftoversFreed) {
    Absorb();
    const auto later = [](const Timed& a, const Timed& b) { return Later(a, b); };
    for (;;) {
        const bool runDue = !run_.empty() && run_.front().target <= now;
        const bool heapDue = !heap_.empty() && heap_.front().target <= now;
        if (!runDue && !heapDue) return;
        Entry* e;
        if (runDue && (!heapDue || Before(run_.front(), heap_.front()))) {
            e = run_.front().entry;
            run_.pop_front();
        } else {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            e = heap_.back().entry;
            heap_.pop_back();
        }
        e->timed = false;
        if (e->stopped)
            ++leftoversFreed;  // stopped while it waited: free to go now
        else
            out.push_back(e);
    }
}

template <typename Pred>
void RoutineScheduler::TimedQueue::RemoveIf(Pred pred) {
    std::erase_if(run_, pred);
    std::erase_if(heap_, pred);
    std::erase_if(aside_, pred);
    std::make_heap(heap_.begin(), heap_.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

// [SECTION] Scheduler

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Finish(Entry& e) {
    if (!e.stopped) {
        ++stoppedCount_;
        if (e.timed) ++timedLeftovers_;
    }
    e.stopped = true;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::File(Entry& e) {
    const Routine::Wait* wait = Routine::CurrentWait(e.handle);
    switch (wait ? wait->kind : Routine::Wait::Kind::Ready) {
        case Routine::Wait::Kind::EndOfFrame:
            endWaiters_.push_back(&e);
            break;
        case Routine::Wait::Kind::Seconds:
            e.timed = true;
            scaledWaiters_.Push({wait->target, e.id, &e});
            break;
        case Routine::Wait::Kind::RealSeconds:
            e.timed = true;
            realWaiters_.Push({wait->target, e.id, &e});
            break;
        default:
            frameWaiters_.push_back(&e);
            break;
    }
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), handle,
                               [](const std::unique_ptr<Entry>& e, RoutineHandle id) { return e->id < id; });
    return it != entries_.end() && (*it)->id == handle ? it->get() : nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->handle = routine.Release();
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    // Run at once up to the first wait, as the caller expects.
    ++depth_;
    e->running = true;
    bool ended = Routine::Drive(e->handle);
    e->running = false;
    --depth_;
    RoutineHandle id = e->id;
    if (ended || e->stopped)
        Finish(*e);
    else
        File(*e);
    return id;
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
    if (handle == 0) return;
    if (Entry* e = Find(handle); e && e->owner == &owner) Finish(*e);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) Finish(*e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle);
    return e && !e->stopped && e->handle && !e->handle.done();
}

void RoutineScheduler::RunPhase(RoutinePhase phase) {
    SetEndOfFramePhaseForRoutines(phase == RoutinePhase::EndOfFrame);
    ++depth_;
    // Take this phase's candidates; routines started or waiting again during the pass are filed
    // anew and looked at in a later pass.
    std::vector<Entry*> batch;
    batch.swap(batch_);
    if (phase == RoutinePhase::Frame) {
        batch.swap(frameWaiters_);
        std::size_t freed = 0;
        scaledWaiters_.PopDue(static_cast<double>(Time::time()), batch, freed);
        realWaiters_.PopDue(static_cast<double>(Time::realtimeSinceStartup()), batch, freed);
        timedLeftovers_ -= freed;
    } else {
        batch.swap(endWaiters_);
    }
    const auto byStart = [](const Entry* a, const Entry* b) { return a->id < b->id; };
    if (!std::is_sorted(batch.begin(), batch.end(), byStart)) std::sort(batch.begin(), batch.end(), byStart);
    for (Entry* e : batch) {
        if (e->stopped || !e->handle || e->running) continue;
        if (!Routine::Ready(e->handle, phase)) {
            File(*e);  // a condition not met yet, or a wait that began this very frame
            continue;
        }
        e->running = true;
        bool ended = Routine::Drive(e->handle);
        e->running = false;
        if (ended || e->stopped)
            Finish(*e);
        else
            File(*e);
    }
    batch.clear();
    batch_.swap(batch);
    --depth_;
    SetEndOfFramePhaseForRoutines(false);
    // Ended routines are dropped in bulk, once they are a good part of the list; so are stopped ones
    // left in the timed queues once they are most of those.
    const std::size_t freeable = stoppedCount_ - timedLeftovers_;
    const bool manyFreeable = freeable >= 64 && freeable * 4 >= entries_.size();
    const bool manyLeftovers =
        timedLeftovers_ >= 64 && timedLeftovers_ * 2 > scaledWaiters_.size() + realWaiters_.size();
    if (depth_ == 0 && (manyFreeable || manyLeftovers)) Compact();
}

void RoutineScheduler::Compact() {
    const auto dead = [](const Entry* e) { return e->stopped && !e->running; };
    std::erase_if(frameWaiters_, dead);
    std::erase_if(endWaiters_, dead);
    // A stopped routine left in a timed queue is dropped when its time comes; the queues are only
    // rebuilt when such leftovers are most of them (stopped long waits, or time held at scale 0).
    if (timedLeftovers_ * 2 > scaledWaiters_.size() + realWaiters_.size()) {
        const auto drop = [&](const Timed& t) {
            if (!dead(t.entry)) return false;
            t.entry->timed = false;
            return true;
        };
        scaledWaiters_.RemoveIf(drop);
        realWaiters_.RemoveIf(drop);
        timedLeftovers_ = 0;
    }
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return dead(e.get()) && !e->timed; });
    stoppedCount_ = timedLeftovers_;
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        e->stopped = true;
        if (e->handle && !e->running) e->handle.destroy();
        e->handle = {};
    }
    entries_.clear();
    frameWaiters_.clear();
    endWaiters_.clear();
    scaledWaiters_.Clear();
    realWaiters_.Clear();
    stoppedCount_ = 0;
    timedLeftovers_ = 0;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->stopped) ++n;
    return n;
}

}  // namespace eng
