#include "engine/physics/ImpulseSolver.h"

#include <emmintrin.h>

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

// body.internalApplyImpulse(normal * invMass, angular, impulse), lane for lane.
[[gnu::always_inline]] inline void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
    if (!body.m_originalBody) return;
    const __m128 m = _mm_set1_ps(impulse);
    const __m128 linear =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), m), Load(body.m_linearFactor));
    Store(body.m_deltaLinearVelocity, _mm_add_ps(Load(body.m_deltaLinearVelocity), linear));
    const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(m, Load(body.m_angularFactor)));
    Store(body.m_deltaAngularVelocity, _mm_add_ps(Load(body.m_deltaAngularVelocity), turn));
}

// One row: the impulse that cancels the velocity error, clamped so the row's total stays within
// its limits (a lower limit only for a contact's push, which may never pull).
template <bool kUpperLimit>
[[gnu::always_inline]] inline btScalar Solve(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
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
    Apply(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
    Apply(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
    return static_cast<btScalar>(impulse * (1. / c.m_jacDiagABInv));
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
    return Solve<true>(a, b, c);
}

btScalar ImpulseSolver::SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Solve<false>(a, b, c);
}

btScalar ImpulseSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info,
                                                     btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    Install();
    return result;
}

}  // namespace eng
