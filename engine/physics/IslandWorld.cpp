#include "engine/physics/IslandWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/log/Log.h"

#ifndef __EMSCRIPTEN__
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace eng {

namespace {

// The island a joint belongs to, as Bullet files it (a static body has no island).
int ConstraintIsland(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

// Bullet's own order of the joints: by island, with the same sort, so each island's joints come
// in the order a batched solve gives them.
struct ByIsland {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return ConstraintIsland(a) < ConstraintIsland(b);
    }
};

bool Kinematic(const btCollisionObject* o) {
    return btRigidBody::upcast(o) && o->isKinematicObject();
}

}  // namespace

// --- the second thread ---------------------------------------------------------------------------

#ifndef __EMSCRIPTEN__

// A thread that helps with the items of one job at a time. The job's items are taken one by one
// from a shared counter by both threads, so when the helper is late (asleep, or the machine is
// busy) the caller simply takes them all itself.
class SolverWorker {
public:
    using Job = void (*)(void* context, int item, int thread);

    ~SolverWorker() { Stop(); }

    bool running() const { return thread_.joinable(); }

    // False (and said once) when no thread can be had: the caller then works alone.
    bool Start() {
        if (running()) return true;
        stop_.store(false);
        try {
            thread_ = std::thread([this] {
                pthread_setname_np(pthread_self(), "ink-solver");  // as profilers and debuggers show it
                Loop();
            });
        } catch (const std::system_error& e) {
            static std::atomic<bool> said{false};
            if (!said.exchange(true)) Log::Warning("physics: no second solver thread ({})", e.what());
            return false;
        }
        std::lock_guard<std::mutex> lock(RegistryLock());
        Registry().push_back(this);
        return true;
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(RegistryLock());
            auto& r = Registry();
            r.erase(std::remove(r.begin(), r.end(), this), r.end());
        }
        Join();
    }

    // Wakes the helper if it sleeps, so that it is awake when the next job comes.
    void Wake() {
        if (!sleeping_.load()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
        wake_.notify_one();
    }

    // Runs items 0 .. n-1 of the job, some on the helper; returns once all are done.
    void Run(Job job, void* context, int n) {
        job_ = job;
        context_ = context;
        finished_.store(0, std::memory_order_relaxed);
        next_.store(static_cast<std::uint64_t>(n) << 32);
        // Paired with the helper's own sleeping_ then next_: one of the two sees the other.
        if (sleeping_.load()) {
            std::lock_guard<std::mutex> lock(mutex_);
            wake_.notify_one();
        }
        while (Take(0)) {
        }
        for (int spins = 1; finished_.load(std::memory_order_acquire) < n; ++spins) {
            Pause();
            if (spins % 256 == 0) std::this_thread::yield();
        }
    }

private:
    // How long the helper waits awake for the next job before it sleeps: longer than the gap
    // between the solves of a step and of two steps in a row, far shorter than a frame.
    static constexpr std::chrono::microseconds kSpin{100};

    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    // Helpers alive in this process, stopped before a fork.
    static std::mutex& RegistryLock() {
        static auto* lock = new std::mutex;  // never destroyed: a fork may come during the exit
        return *lock;
    }
    static std::vector<SolverWorker*>& Registry() {
        static auto* registry = [] {
            auto* r = new std::vector<SolverWorker*>;
            pthread_atfork(&SolverWorker::BeforeFork, nullptr, nullptr);
            return r;
        }();
        return *registry;
    }
    static void BeforeFork() {
        std::lock_guard<std::mutex> lock(RegistryLock());
        for (SolverWorker* w : Registry()) w->Join();
        Registry().clear();
    }

    void Join() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_.store(true);
        }
        wake_.notify_one();
        thread_.join();
    }

    bool HasWork() const {
        const std::uint64_t v = next_.load();
        return (v & 0xffffffffu) < (v >> 32);
    }

    // Takes the next item and does it; false when none is left. The count of items sits beside
    // the next one in one word, so a taker always sees the job it took from.
    bool Take(int thread) {
        const std::uint64_t v = next_.fetch_add(1, std::memory_order_acq_rel);
        if ((v & 0xffffffffu) >= (v >> 32)) return false;
        job_(context_, static_cast<int>(v & 0xffffffffu), thread);
        finished_.fetch_add(1, std::memory_order_release);
        return true;
    }

    bool AwaitWork() {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (int spins = 1;; ++spins) {
            if (stop_.load(std::memory_order_relaxed)) return false;
            if (HasWork()) return true;
            Pause();
            if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        sleeping_.store(true);
        woken_ = false;
        wake_.wait(lock, [this] { return stop_.load() || HasWork() || woken_; });
        sleeping_.store(false);
        return !stop_.load();
    }

    void Loop() {
        // Woken early or for work alike, it spins again for a while before it sleeps.
        while (AwaitWork())
            while (Take(1)) {
            }
    }

    std::atomic<std::uint64_t> next_{0};  // items << 32 | the next item
    std::atomic<int> finished_{0};
    Job job_ = nullptr;
    void* context_ = nullptr;
    std::atomic<bool> sleeping_{false}, stop_{false};
    bool woken_ = false;  // under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

#else

class SolverWorker {};

#endif

// --- the world ---------------------------------------------------------------------------------

// Gathers the islands Bullet walks (their bodies are copied: Bullet reuses its array).
struct IslandWorld::Collector : btSimulationIslandManager::IslandCallback {
    IslandWorld* world = nullptr;
    btTypedConstraint** constraints = nullptr;
    int numConstraints = 0;

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        Island island{
            static_cast<int>(world->bodies_.size()), numBodies, manifolds, numManifolds, nullptr, 0, false};
        world->bodies_.insert(world->bodies_.end(), bodies, bodies + numBodies);
        if (islandId < 0) {
            // Bullet was told not to split: everything is one island.
            island.constraints = constraints;
            island.numConstraints = numConstraints;
        } else {
            int i = 0;
            while (i < numConstraints && ConstraintIsland(constraints[i]) != islandId) ++i;
            if (i < numConstraints) island.constraints = constraints + i;
            for (; i < numConstraints; ++i)
                if (ConstraintIsland(constraints[i]) == islandId) ++island.numConstraints;
        }
        for (int m = 0; m < numManifolds && !island.kinematic; ++m)
            island.kinematic = Kinematic(manifolds[m]->getBody0()) || Kinematic(manifolds[m]->getBody1());
        for (int c = 0; c < island.numConstraints && !island.kinematic; ++c)
            island.kinematic = Kinematic(&island.constraints[c]->getRigidBodyA()) ||
                               Kinematic(&island.constraints[c]->getRigidBodyB());
        world->islands_.push_back(island);
    }
};

IslandWorld::IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, ImpulseSolver* solver,
                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), solver_(*solver) {}

IslandWorld::~IslandWorld() {
    StopWorker();
}

void IslandWorld::SetSolverThreads(int threads) {
#ifdef __EMSCRIPTEN__
    threads_ = 1;
    (void)threads;
#else
    threads_ = std::clamp(threads, 1, 2);
    if (threads_ == 1) StopWorker();
#endif
}

bool IslandWorld::workerRunning() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return worker_ && worker_->running();
#endif
}

void IslandWorld::WakeWorker() {
#ifndef __EMSCRIPTEN__
    if (threads_ > 1 && worker_ && worker_->running()) worker_->Wake();
#endif
}

void IslandWorld::StopWorker() {
#ifndef __EMSCRIPTEN__
    if (worker_) worker_->Stop();
#endif
}

void IslandWorld::solveConstraints(btContactSolverInfo& info) {
    // One thread: Bullet's own batched solve, as it always was.
    if (threads_ < 2) {
        islands_.clear();
        groups_.clear();
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    // What btDiscreteDynamicsWorld does, with the islands gathered instead of batched.
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland());
    Collector collector;
    collector.world = this;
    collector.constraints = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
    collector.numConstraints = m_sortedConstraints.size();
    bodies_.clear();
    islands_.clear();
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &collector);

    // Groups: the islands at a kinematic body all in one, in island order; every other island
    // alone. Larger groups first, so the two threads end close together; groups of about the same
    // size keep their island order, so each thread tends to meet the same island again (its
    // solver keeps that island's order of rows, and its cache the island's bodies).
    order_.clear();
    groups_.clear();
    auto cost = [](const Island& island) {
        long rows = 6L * island.numConstraints + island.bodies;
        for (int m = 0; m < island.numManifolds; ++m) rows += 3L * island.manifolds[m]->getNumContacts();
        return rows;
    };
    Group kinematic{0, 0, 0};
    for (int i = 0; i < static_cast<int>(islands_.size()); ++i)
        if (islands_[static_cast<std::size_t>(i)].kinematic) {
            order_.push_back(i);
            ++kinematic.count;
            kinematic.cost += cost(islands_[static_cast<std::size_t>(i)]);
        }
    if (kinematic.count) groups_.push_back(kinematic);
    for (int i = 0; i < static_cast<int>(islands_.size()); ++i)
        if (!islands_[static_cast<std::size_t>(i)].kinematic) {
            groups_.push_back(
                Group{static_cast<int>(order_.size()), 1, cost(islands_[static_cast<std::size_t>(i)])});
            order_.push_back(i);
        }
    std::stable_sort(groups_.begin(), groups_.end(),
                     [](const Group& a, const Group& b) { return a.cost / 32 > b.cost / 32; });

    info_ = &info;
#ifndef __EMSCRIPTEN__
    if (threads_ > 1 && groups_.size() > 1) {
        if (!second_) second_ = std::make_unique<ImpulseSolver>();
        if (!worker_) worker_ = std::make_unique<SolverWorker>();
        if (worker_->Start()) {
            worker_->Run(&IslandWorld::RunGroup, this, static_cast<int>(groups_.size()));
            info_ = nullptr;
            m_constraintSolver->allSolved(info, m_debugDrawer);
            return;
        }
    }
#endif
    for (const Group& g : groups_) SolveGroup(solver_, g, info);
    info_ = nullptr;
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void IslandWorld::RunGroup(void* world, int index, int thread) {
    auto* w = static_cast<IslandWorld*>(world);
    w->SolveGroup(thread == 0 ? w->solver_ : *w->second_, w->groups_[static_cast<std::size_t>(index)],
                  *w->info_);
}

void IslandWorld::SolveGroup(ImpulseSolver& solver, const Group& group, const btContactSolverInfo& info) {
    for (int k = group.first; k < group.first + group.count; ++k) {
        const Island& island = islands_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
        solver.solveGroup(island.bodies ? &bodies_[static_cast<std::size_t>(island.firstBody)] : nullptr,
                          island.bodies, island.manifolds, island.numManifolds, island.constraints,
                          island.numConstraints, info, m_debugDrawer, m_dispatcher1);
    }
}

}  // namespace eng
