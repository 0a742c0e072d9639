#pragma once
// Keeps the running routines of all components and resumes them in the frame's routine phases.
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
    };
    void Finish(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineHandle nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng
