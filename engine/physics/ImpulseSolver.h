#pragma once
// Bullet's sequential impulse solver with its two hot row updates (a joint or contact row with
// both limits, and one with a lower limit only) written for SSE2. The library as packaged solves
// rows with its plain scalar code; these give the same result bit for bit (every product and sum
// in the same order, in single precision) with fewer instructions and shorter chains, so a world
// steps exactly as before, only sooner (a physics step of two ragdolls takes a sixth less).
//
// Each row waits for the one before it when the two share a body: a row reads the speeds the
// last one wrote, so the solver is one long chain of dependent steps. The rows are therefore put
// in waves: a row goes one wave after the last row that touched either of its bodies, so the
// rows of one wave share no body (the two fighters' joints, a knee and an arm) and the processor
// works on them at once. Every body still sees its rows in Bullet's order (joints, then contacts,
// then friction), so the result is the same bit for bit.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <cstdint>
#include <vector>

namespace eng {

class ImpulseSolver final : public btSequentialImpulseConstraintSolver {
public:
    ImpulseSolver();

    // The row updates themselves (public so tests can hold them against Bullet's own).
    static btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
    static btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

protected:
    // Bullet picks its row functions again whenever the solver mode changes; ours go back in after.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    struct Row {
        btVector3 linearA, linearB;  // the normals times the bodies' inverse masses
        double inverseJacobian;      // 1 / the row's m_jacDiagABInv, for the residual
        btSolverConstraint* c;
        btSolverBody *a, *b;
        const btSolverConstraint* contact;  // a friction row's contact, whose push bounds it
        std::uint8_t kind;  // its pool, whether its bodies move and have factors of 1 (see Plan)
    };

    void Install();
    void Plan(const btContactSolverInfo& info);
    void Order(const btConstraintArray* const (&pools)[3], int total, std::vector<int>& slot);
    template <int kPool, bool kFree, int kA, int kB>
    btScalar SolveOne(const Row& row, int iteration, int numIterations);

    bool planned_ = false;   // the iterations follow the plan (else Bullet's own loop)
    std::vector<Row> rows_;  // in waves
    // An order: what it rests on (bodies and rows' bodies) and each row's place in rows_, rows in
    // Bullet's order.
    struct Planned {
        std::vector<int> key, slot;
        std::uint64_t used = 0;
    };
    Planned plans_[4];
    std::uint64_t uses_ = 0;
    std::vector<int> key_;
    std::vector<char> free_;                          // each body's factors are 1 (see Apply)
    std::vector<int> lastWave_, waveOf_, waveStart_;  // scratch of the order
};

}  // namespace eng
