#pragma once
// The Bullet world with its islands solved one by one, on up to two threads. Private to engine/physics.
//
// Bullet batches small islands into one solve. The rows of two islands touch no body in common
// (static bodies are never written), every body sees its rows in the same order either way, and
// the solver's early exit on a zero residual only stops a solve that has nothing left to do, so
// solving each island on its own gives the same numbers to the bit. While the two fighters are
// apart they are two islands: the second thread, with a solver and pools of its own, takes one
// of them. When they touch they are one island, solved by one thread.
//
// Islands that touch a kinematic body are solved together by one thread: the solver marks such a
// body while it works on it, and a kinematic body may sit in several islands at once.
//
// The second thread is started on the first solve that can use it, in the process that steps;
// it is stopped before a fork (a child has no threads but the forking one) and starts again when
// next needed. Idle, it spins for a short while and then sleeps until there is work.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/ImpulseSolver.h"

namespace eng {

class SolverWorker;

class IslandWorld final : public btDiscreteDynamicsWorld {
public:
    IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, ImpulseSolver* solver,
                btCollisionConfiguration* config);
    ~IslandWorld() override;
    IslandWorld(const IslandWorld&) = delete;
    IslandWorld& operator=(const IslandWorld&) = delete;

    // 1 solves every island on the stepping thread; 2 shares them with a second thread. Where
    // there are no threads (the browser) it stays 1.
    void SetSolverThreads(int threads);
    int solverThreads() const { return threads_; }
    // Whether the second thread is running now (tests: it starts on demand and stops for a fork).
    bool workerRunning() const;
    // A step begins: a sleeping second thread is woken now, to be awake for the step's solves.
    void WakeWorker();
    // Stops the second thread (a fork is coming); the next solve that needs it starts it again.
    void StopWorker();

    // Figures of the last solve, for tests and benchmarks.
    int lastIslands() const { return static_cast<int>(islands_.size()); }
    int lastGroups() const { return static_cast<int>(groups_.size()); }

protected:
    void solveConstraints(btContactSolverInfo& info) override;

private:
    struct Island {
        int firstBody, bodies;
        btPersistentManifold** manifolds;
        int numManifolds;
        btTypedConstraint** constraints;
        int numConstraints;
        bool kinematic;  // touches a kinematic body
    };
    // Islands solved in turn by one thread, in island order.
    struct Group {
        int first, count;  // in order_
        long cost;
    };
    struct Collector;

    void SolveGroup(ImpulseSolver& solver, const Group& group, const btContactSolverInfo& info);
    static void RunGroup(void* world, int index, int thread);

    ImpulseSolver& solver_;
    int threads_ = 1;
    std::vector<btCollisionObject*> bodies_;  // every island's bodies, island after island
    std::vector<Island> islands_;
    std::vector<int> order_;  // islands grouped: the kinematic ones first together, then one a group
    std::vector<Group> groups_;
    const btContactSolverInfo* info_ = nullptr;  // of the solve under way
    std::unique_ptr<ImpulseSolver> second_;      // the second thread's
    std::unique_ptr<SolverWorker> worker_;
};

}  // namespace eng
