#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace eng {

// [SECTION] Timed queue

std::int64_t RoutineScheduler::TimedQueue::SlotTime(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds / kSlotSeconds));
}

void RoutineScheduler::TimedQueue::Push(const Timed& t) {
    ++count_;
    if (!(t.target < 1e12)) {
        far_.push_back(t);
        return;
    }
    // A time already looked at goes into the next slot to be looked at.
    const std::int64_t slot = std::max(SlotTime(t.target), nextSlot_);
    slots_[static_cast<std::size_t>(slot % kSlots)].push_back(t);
}

void RoutineScheduler::TimedQueue::PopDue(double now, std::vector<Entry*>& out, std::size_t& leftoversFreed) {
    if (count_ == 0) return;
    const auto take = [&](std::vector<Timed>& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Timed& t = list[i];
            if (t.target > now || !(t.target == t.target)) {
                list[kept++] = t;
                continue;
            }
            --count_;
            t.entry->timed = false;
            if (t.entry->stopped)
                ++leftoversFreed;  // stopped while it waited: free to go now
            else
                out.push_back(t.entry);
        }
        list.resize(kept);
    };
    const std::int64_t last = now < 1e12 ? SlotTime(now) : nextSlot_ + kSlots;
    // The current slot is only partly due: it is looked at again next time.
    const std::int64_t turns = std::clamp<std::int64_t>(last - nextSlot_ + 1, 1, kSlots);
    for (std::int64_t i = 0; i < turns; ++i) take(slots_[static_cast<std::size_t>((nextSlot_ + i) % kSlots)]);
    if (!far_.empty()) take(far_);
    nextSlot_ = std::max(nextSlot_, last);
}

template <typename Pred>
void RoutineScheduler::TimedQueue::RemoveIf(Pred pred) {
    count_ = 0;
    for (auto* list = slots_.data(); list != slots_.data() + kSlots; ++list) {
        std::erase_if(*list, pred);
        count_ += list->size();
    }
    std::erase_if(far_, pred);
    count_ += far_.size();
}

void RoutineScheduler::TimedQueue::Clear() {
    for (auto& list : slots_) list.clear();
    far_.clear();
    count_ = 0;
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
            scaledWaiters_.Push({wait->target, &e});
            break;
        case Routine::Wait::Kind::RealSeconds:
            e.timed = true;
            realWaiters_.Push({wait->target, &e});
            break;
        default:
            frameWaiters_.push_back(&e);
            break;
    }
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), handle);
    return it != ids_.end() && *it == handle ? entries_[static_cast<std::size_t>(it - ids_.begin())].get()
                                             : nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<Entry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = Entry{};
    }
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->handle = routine.Release();
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    ids_.push_back(e->id);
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
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (dead(entries_[i].get()) && !entries_[i]->timed) {
            // Kept for reuse: routines come and go by the thousand (delays).
            if (spare_.size() < kMaxSpare) spare_.push_back(std::move(entries_[i]));
            continue;
        }
        entries_[kept] = std::move(entries_[i]);
        ids_[kept] = ids_[i];
        ++kept;
    }
    entries_.resize(kept);
    ids_.resize(kept);
    stoppedCount_ = timedLeftovers_;
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        e->stopped = true;
        if (e->handle && !e->running) e->handle.destroy();
        e->handle = {};
    }
    entries_.clear();
    ids_.clear();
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
