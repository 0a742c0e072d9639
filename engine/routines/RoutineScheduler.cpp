#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

namespace eng {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Finish(Entry& e) {
    e.stopped = true;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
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
    if (ended || e->stopped) Finish(*e);
    return id;
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
    if (handle == 0) return;
    for (auto& e : entries_)
        if (e->id == handle && e->owner == &owner) Finish(*e);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) Finish(*e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle) return !e->stopped && e->handle && !e->handle.done();
    return false;
}

void RoutineScheduler::RunPhase(RoutinePhase phase) {
    SetEndOfFramePhaseForRoutines(phase == RoutinePhase::EndOfFrame);
    ++depth_;
    // Routines started during the pass have already run to their first wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped || !e->handle || e->running) continue;
        if (!Routine::Ready(e->handle, phase)) continue;
        e->running = true;
        bool ended = Routine::Drive(e->handle);
        e->running = false;
        if (ended || e->stopped) Finish(*e);
    }
    --depth_;
    SetEndOfFramePhaseForRoutines(false);
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; }),
                   entries_.end());
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        e->stopped = true;
        if (e->handle && !e->running) e->handle.destroy();
        e->handle = {};
    }
    entries_.clear();
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->stopped) ++n;
    return n;
}

}  // namespace eng
