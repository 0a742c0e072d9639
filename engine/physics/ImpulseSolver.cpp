#include "engine/physics/ImpulseSolver.h"

#include <emmintrin.h>

#include <algorithm>

namespace eng {

namespace {

__m128 Load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

void Store(btVector3& v, __m128 x) {
    _mm_storeu_ps(v.m_floats, x);
}

// The two velocity projections of a row, each summed as Bullet's scalar dot product sums:
// (x + y) + z per dot, then linear + angular. Kept in registers: the row solves form one long
// chain of dependent loads and stores, so a trip through memory here costs every row.
[[gnu::always_inline]] inline void Projections(const btSolverBody& a, const btSolverBody& b,
                                               const btSolverConstraint& c, float& dotA, float& dotB) {
    __m128 p0 = _mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity));
    __m128 p1 = _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity));
    __m128 p2 = _mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity));
    __m128 p3 = _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity));
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // p0 holds the four x products, p1 the y, p2 the z
    const __m128 dots = _mm_add_ps(_mm_add_ps(p0, p1), p2);
    const __m128 pairs = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
    dotA = _mm_cvtss_f32(pairs);
    dotB = _mm_cvtss_f32(_mm_movehl_ps(pairs, pairs));
}

// Whether a row's body is written: kNever for a static body, kAlways for a moving one, kAsked
// when the row does not know (Bullet writes only bodies with an original body).
enum Moves { kNever, kAlways, kAsked };

// body.internalApplyImpulse(normal * invMass, angular, impulse), lane for lane, with the first
// product given (a row's own, the same in every iteration). With kFree the body's linear and
// angular factors are all 1 and their products are left out: x * 1 is x to the bit.
template <bool kFree, Moves kMoves>
[[gnu::always_inline]] inline void Apply(btSolverBody& body, __m128 normalOverMass, const btVector3& angular,
                                         float impulse) {
    if constexpr (kMoves == kNever) return;
    if (kMoves == kAsked && !body.m_originalBody) return;
    const __m128 m = _mm_set1_ps(impulse);
    __m128 linear = _mm_mul_ps(normalOverMass, m);
    if constexpr (!kFree) linear = _mm_mul_ps(linear, Load(body.m_linearFactor));
    Store(body.m_deltaLinearVelocity, _mm_add_ps(Load(body.m_deltaLinearVelocity), linear));
    const __m128 turn = _mm_mul_ps(Load(angular), kFree ? m : _mm_mul_ps(m, Load(body.m_angularFactor)));
    Store(body.m_deltaAngularVelocity, _mm_add_ps(Load(body.m_deltaAngularVelocity), turn));
}

__m128 NormalOverMass(const btVector3& normal, const btSolverBody& body) {
    return _mm_mul_ps(Load(normal), Load(body.m_invMass));
}

// Whether a body's factors are all 1 (or it is never written), so Apply<true> holds for it.
bool IsFree(const btSolverBody& body) {
    if (!body.m_originalBody) return true;
    for (int i = 0; i < 3; ++i)
        if (body.m_linearFactor[i] != 1.0f || body.m_angularFactor[i] != 1.0f) return false;
    return true;
}

// One row: the impulse that cancels the velocity error, clamped so the row's total stays within
// its limits (a lower limit only for a contact's push, which may never pull). What stays the same
// over the iterations comes in ready: the normals over the masses and 1 / m_jacDiagABInv.
template <bool kUpperLimit, bool kFree, Moves kA = kAsked, Moves kB = kAsked>
[[gnu::always_inline]] inline btScalar Solve(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c,
                                             __m128 linearA, __m128 linearB, double inverseJacobian) {
    float dotA = 0.0f, dotB = 0.0f;
    Projections(a, b, c, dotA, dotB);
    float impulse = c.m_rhs - static_cast<btScalar>(c.m_appliedImpulse) * c.m_cfm;
    impulse -= dotA * c.m_jacDiagABInv;
    impulse -= dotB * c.m_jacDiagABInv;
    const float applied = c.m_appliedImpulse;
    const float sum = applied + impulse;
    if (sum < c.m_lowerLimit) {
        impulse = c.m_lowerLimit - applied;
        c.m_appliedImpulse = c.m_lowerLimit;
    } else if (kUpperLimit && sum > c.m_upperLimit) {
        impulse = c.m_upperLimit - applied;
        c.m_appliedImpulse = c.m_upperLimit;
    } else {
        c.m_appliedImpulse = sum;
    }
    Apply<kFree, kA>(a, linearA, c.m_angularComponentA, impulse);
    Apply<kFree, kB>(b, linearB, c.m_angularComponentB, impulse);
    return static_cast<btScalar>(impulse * inverseJacobian);
}

template <bool kUpperLimit>
btScalar SolveAlone(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Solve<kUpperLimit, false>(a, b, c, NormalOverMass(c.m_contactNormal1, a),
                                     NormalOverMass(c.m_contactNormal2, b), 1. / c.m_jacDiagABInv);
}

}  // namespace

ImpulseSolver::ImpulseSolver() {
    Install();
}

void ImpulseSolver::Install() {
    m_resolveSingleConstraintRowGeneric = &ImpulseSolver::SolveRow;
    m_resolveSingleConstraintRowLowerLimit = &ImpulseSolver::SolveRowLowerLimit;
}

btScalar ImpulseSolver::SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return SolveAlone<true>(a, b, c);
}

btScalar ImpulseSolver::SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return SolveAlone<false>(a, b, c);
}

btScalar ImpulseSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    Install();
    Plan(info);
    return result;
}

void ImpulseSolver::Plan(const btContactSolverInfo& info) {
    // Bullet's own loop for what the plan does not cover: shuffled or interleaved rows, rolling
    // friction. (The joints are all row-based: their old-style solve does nothing.)
    planned_ =
        !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) &&
        m_tmpSolverContactRollingFrictionConstraintPool.size() == 0;
    if (!planned_) return;
    const btConstraintArray* pools[3] = {&m_tmpSolverNonContactConstraintPool,
                                         &m_tmpSolverContactConstraintPool,
                                         &m_tmpSolverContactFrictionConstraintPool};
    int total = 0;
    for (const btConstraintArray* pool : pools) total += pool->size();
    // The order depends only on which bodies the rows join and which bodies are static, which
    // seldom changes from one substep to the next: the last order is kept while they stay.
    const int bodies = m_tmpSolverBodyPool.size();
    key_.resize(static_cast<std::size_t>(4 + bodies + 2 * total));
    free_.resize(static_cast<std::size_t>(bodies));
    int* key = key_.data();
    *key++ = bodies;
    for (const btConstraintArray* pool : pools) *key++ = pool->size();
    for (int id = 0; id < bodies; ++id) {
        *key++ = m_tmpSolverBodyPool[id].m_originalBody != nullptr;
        free_[static_cast<std::size_t>(id)] = IsFree(m_tmpSolverBodyPool[id]);
    }
    for (const btConstraintArray* pool : pools)
        for (int i = 0; i < pool->size(); ++i) {
            *key++ = (*pool)[i].m_solverBodyIdA;
            *key++ = (*pool)[i].m_solverBodyIdB;
        }
    // A few orders are kept: a solver that takes the islands one by one meets each again.
    Planned* plan = nullptr;
    for (Planned& p : plans_)
        if (p.key == key_) plan = &p;
    if (!plan) {
        plan = &plans_[0];
        for (Planned& p : plans_)
            if (p.used < plan->used) plan = &p;
        Order(pools, total, plan->slot);
        plan->key.swap(key_);
    }
    plan->used = ++uses_;
    const std::vector<int>& slot = plan->slot;
    rows_.resize(static_cast<std::size_t>(total));
    int k = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < pools[p]->size(); ++i, ++k) {
            btSolverConstraint& c = const_cast<btSolverConstraint&>((*pools[p])[i]);
            Row& row = rows_[static_cast<std::size_t>(slot[static_cast<std::size_t>(k)])];
            row.c = &c;
            row.a = &m_tmpSolverBodyPool[c.m_solverBodyIdA];
            row.b = &m_tmpSolverBodyPool[c.m_solverBodyIdB];
            row.contact = p == 2 ? &m_tmpSolverContactConstraintPool[c.m_frictionIndex] : nullptr;
            // 4 * pool + (A moves) * 2 + (B moves) when both bodies' factors are 1, else 12 + pool.
            const bool free = free_[static_cast<std::size_t>(c.m_solverBodyIdA)] &&
                              free_[static_cast<std::size_t>(c.m_solverBodyIdB)];
            row.kind = static_cast<std::uint8_t>(
                free ? 4 * p + (row.a->m_originalBody ? 2 : 0) + (row.b->m_originalBody ? 1 : 0) : 12 + p);
            Store(row.linearA, NormalOverMass(c.m_contactNormal1, *row.a));
            Store(row.linearB, NormalOverMass(c.m_contactNormal2, *row.b));
            row.inverseJacobian = 1. / c.m_jacDiagABInv;
        }
}

void ImpulseSolver::Order(const btConstraintArray* const (&pools)[3], int total, std::vector<int>& slot) {
    // Each row goes one wave after the last row that touched either of its bodies; rows of one
    // wave share no body. Static bodies (no original body) are never written, so they tie nothing.
    lastWave_.assign(static_cast<std::size_t>(m_tmpSolverBodyPool.size()), -1);
    waveOf_.resize(static_cast<std::size_t>(total));
    int waves = 0, k = 0;
    for (const btConstraintArray* pool : pools)
        for (int i = 0; i < pool->size(); ++i, ++k) {
            const btSolverConstraint& c = (*pool)[i];
            const int ids[2] = {c.m_solverBodyIdA, c.m_solverBodyIdB};
            int wave = 0;
            for (int id : ids)
                if (m_tmpSolverBodyPool[id].m_originalBody)
                    wave = std::max(wave, lastWave_[static_cast<std::size_t>(id)] + 1);
            for (int id : ids)
                if (m_tmpSolverBodyPool[id].m_originalBody) lastWave_[static_cast<std::size_t>(id)] = wave;
            waveOf_[static_cast<std::size_t>(k)] = wave;
            waves = std::max(waves, wave + 1);
        }
    // Rows sorted by wave and, within a wave, by kind (so the kind changes seldom from one row to the
    // next), in Bullet's order within each (a counting sort): slot holds each row's place.
    waveStart_.assign(static_cast<std::size_t>(waves) * 3 + 1, 0);
    auto key = [&](int p, int k) {
        return static_cast<std::size_t>(waveOf_[static_cast<std::size_t>(k)] * 3 + p);
    };
    k = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < pools[p]->size(); ++i, ++k) ++waveStart_[key(p, k) + 1];
    for (std::size_t w = 1; w < waveStart_.size(); ++w) waveStart_[w] += waveStart_[w - 1];
    slot.resize(static_cast<std::size_t>(total));
    k = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < pools[p]->size(); ++i, ++k)
            slot[static_cast<std::size_t>(k)] = waveStart_[key(p, k)]++;
}

// kPool: 0 the joints' rows, 1 the contacts' pushes, 2 their friction. kA, kB: the bodies' Moves.
template <int kPool, bool kFree, int kA, int kB>
[[gnu::always_inline]] inline btScalar ImpulseSolver::SolveOne(const Row& row, int iteration,
                                                               int numIterations) {
    constexpr Moves a = static_cast<Moves>(kA), b = static_cast<Moves>(kB);
    btSolverConstraint& c = *row.c;
    btScalar r = 0.0f;
    if constexpr (kPool == 0) {
        if (iteration >= c.m_overrideNumSolverIterations) return 0.0f;
        r = Solve<true, kFree, a, b>(*row.a, *row.b, c, Load(row.linearA), Load(row.linearB),
                                     row.inverseJacobian);
    } else if constexpr (kPool == 1) {
        if (iteration >= numIterations) return 0.0f;
        r = Solve<false, kFree, a, b>(*row.a, *row.b, c, Load(row.linearA), Load(row.linearB),
                                      row.inverseJacobian);
    } else {
        if (iteration >= numIterations) return 0.0f;
        const btScalar total = row.contact->m_appliedImpulse;
        if (!(total > btScalar(0))) return 0.0f;
        c.m_lowerLimit = -(c.m_friction * total);
        c.m_upperLimit = c.m_friction * total;
        r = Solve<true, kFree, a, b>(*row.a, *row.b, c, Load(row.linearA), Load(row.linearB),
                                     row.inverseJacobian);
    }
    return r * r;
}

btScalar ImpulseSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (!planned_)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies,
                                                                         manifolds, numManifolds, constraints,
                                                                         numConstraints, info, debugDrawer);
    const int n = info.m_numIterations;
    btScalar residual = 0.0f;
    // The row's kind picks a solve made for it (see Plan): no tests of its kind or its bodies
    // inside, which every row would pay.
#define INK_ROWS_OF_POOL(p)                                         \
    case 4 * p + 0:                                                 \
        r = SolveOne<p, true, kNever, kNever>(row, iteration, n);   \
        break;                                                      \
    case 4 * p + 1:                                                 \
        r = SolveOne<p, true, kNever, kAlways>(row, iteration, n);  \
        break;                                                      \
    case 4 * p + 2:                                                 \
        r = SolveOne<p, true, kAlways, kNever>(row, iteration, n);  \
        break;                                                      \
    case 4 * p + 3:                                                 \
        r = SolveOne<p, true, kAlways, kAlways>(row, iteration, n); \
        break;                                                      \
    case 12 + p:                                                    \
        r = SolveOne<p, false, kAsked, kAsked>(row, iteration, n);  \
        break;
    for (const Row& row : rows_) {
        btScalar r = 0.0f;
        switch (row.kind) {
            INK_ROWS_OF_POOL(0)
            INK_ROWS_OF_POOL(1)
            INK_ROWS_OF_POOL(2)
        }
        residual = btMax(residual, r);
    }
#undef INK_ROWS_OF_POOL
    return residual;
}

}  // namespace eng
