// The solver's own row updates must match Bullet's scalar ones bit for bit, so a world steps
// exactly as it would with the library's solver.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/ImpulseSolver.h"

namespace {

// Everything a row update reads or writes, held by value, so that copies of one start can go
// through two solvers independently.
struct Row {
    btSolverBody a, b;
    btSolverConstraint c;
};

// Compares the bytes of x, y and z, leaving out the fourth float that btVector3 carries. Unlike
// ==, this tells 0 from -0 and accepts two NaNs with the same bits.
bool SameBits(const btVector3& x, const btVector3& y) {
    return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(float)) == 0;
}

bool SameBits(float x, float y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

class ImpulseSolverTest : public ::testing::Test {
protected:
    // The braces fix the order of the three draws from left to right. As plain function arguments
    // they could be evaluated in any order, and one seed could give different vectors.
    btVector3 Vec(float scale) {
        std::uniform_real_distribution<float> d(-scale, scale);
        return {d(rng), d(rng), d(rng)};
    }
    void Body(btSolverBody& s, bool moving) {
        s.m_deltaLinearVelocity = Vec(3.0f);
        s.m_deltaAngularVelocity = Vec(5.0f);
        s.m_linearFactor = moving ? btVector3(1, 1, 1) : btVector3(0, 0, 0);
        // The uneven factor makes a result differ if the y turn is left unscaled or scaled on the
        // wrong axis.
        s.m_angularFactor = moving ? btVector3(1, 0.5f, 1) : btVector3(0, 0, 0);
        s.m_invMass = moving ? btVector3(0.25f, 0.25f, 0.25f) : btVector3(0, 0, 0);
        s.m_originalBody = moving ? &body : nullptr;  // only tested for null
    }
    // limits: 0 free, 1 tight enough that most rows clamp, 2 one-sided (a contact's normal row).
    Row Make(int limits, bool bMoves) {
        Row r;
        Body(r.a, true);
        Body(r.b, bMoves);
        r.c.m_contactNormal1 = Vec(1.0f);
        // Opposite normals push the two bodies in opposite directions along one line.
        r.c.m_contactNormal2 = -r.c.m_contactNormal1;
        r.c.m_relpos1CrossNormal = Vec(0.5f);
        r.c.m_relpos2CrossNormal = Vec(0.5f);
        r.c.m_angularComponentA = Vec(2.0f);
        r.c.m_angularComponentB = Vec(2.0f);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        // Stays between 0.1 and 1.1, since the effective mass of a row has to be positive.
        r.c.m_jacDiagABInv = 0.1f + std::abs(d(rng));
        r.c.m_rhs = 2.0f * d(rng);
        r.c.m_cfm = 0.01f * std::abs(d(rng));
        // Drawn from -1 to 1 whatever the limits are, so with limits of 0.05 most rows start
        // outside their range and the update has to pull them back.
        r.c.m_appliedImpulse = d(rng);
        // The 1e30 values lie far beyond any impulse drawn here, so that side never clamps.
        r.c.m_lowerLimit = limits == 0 ? -1e30f : limits == 1 ? -0.05f : 0.0f;
        r.c.m_upperLimit = limits == 0 ? 1e30f : limits == 1 ? 0.05f : 1e30f;
        return r;
    }
    // Checks all that an update may change: the returned value, the accumulated impulse and the
    // velocity changes of both bodies. The casts take the plain float out of the impulse, which
    // Bullet can store as a SIMD type.
    void ExpectSame(const Row& mine, const Row& theirs, float mineResult, float theirResult, int i) {
        EXPECT_TRUE(SameBits(mineResult, theirResult)) << "row " << i;
        EXPECT_TRUE(SameBits(float(mine.c.m_appliedImpulse), float(theirs.c.m_appliedImpulse)))
            << "row " << i;
        EXPECT_TRUE(SameBits(mine.a.m_deltaLinearVelocity, theirs.a.m_deltaLinearVelocity)) << "row " << i;
        EXPECT_TRUE(SameBits(mine.a.m_deltaAngularVelocity, theirs.a.m_deltaAngularVelocity)) << "row " << i;
        EXPECT_TRUE(SameBits(mine.b.m_deltaLinearVelocity, theirs.b.m_deltaLinearVelocity)) << "row " << i;
        EXPECT_TRUE(SameBits(mine.b.m_deltaAngularVelocity, theirs.b.m_deltaAngularVelocity)) << "row " << i;
    }

    // The fixed seed gives the same rows on each run, so a reported row number can be found again.
    std::mt19937 rng{11};
    btSphereShape sphere{0.5f};
    // Serves only as a non-null address for rows with a moving body; it is never added to a world.
    btRigidBody body{1.0f, nullptr, &sphere};
    btSequentialImpulseConstraintSolver bullet;
};

TEST_F(ImpulseSolverTest, RowsMatchBulletsScalarSolverBitForBit) {
    // Both tables have the two-limit update first and the lower-limit one second, so one index
    // picks matching functions.
    const btSingleConstraintRowSolver reference[2] = {bullet.getScalarConstraintRowSolverGeneric(),
                                                      bullet.getScalarConstraintRowSolverLowerLimit()};
    const btSingleConstraintRowSolver ours[2] = {&eng::ImpulseSolver::SolveRow,
                                                 &eng::ImpulseSolver::SolveRowLowerLimit};
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 2;  // both limits, or the lower only
        // The three selectors repeat every 30 rows, so all combinations come up 100 times. Row 5,
        // for example, has kind 1, limits 5 / 2 % 3 = 2 and a fixed second body, since 5 % 5 is 0.
        const Row start = Make(i / 2 % 3, i % 5 != 0);
        Row mine = start, theirs = start;
        const float m = ours[kind](mine.a, mine.b, mine.c);
        const float t = reference[kind](theirs.a, theirs.b, theirs.c);
        ExpectSame(mine, theirs, m, t, i);
        // The first differing row is enough; the rest could add thousands of messages.
        if (HasFailure()) return;
    }
}

TEST_F(ImpulseSolverTest, AWorldStepKeepsOurRowsInPlace) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    eng::ImpulseSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    btRigidBody a(1.0f, nullptr, &sphere, btVector3(0.4f, 0.4f, 0.4f));
    btRigidBody b(1.0f, nullptr, &sphere, btVector3(0.4f, 0.4f, 0.4f));
    b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    // Both pivots fall on the same point, (0, -0.5, 0), so the joint starts closed.
    btPoint2PointConstraint joint(a, b, btVector3(0, -0.5f, 0), btVector3(0, 0.5f, 0));
    world.addRigidBody(&a);
    world.addRigidBody(&b);
    // The flag turns off collision between the two spheres, which touch exactly at the pivot.
    world.addConstraint(&joint, true);
    // The solver mode differs from the one the solver was made with, so Bullet picks its rows again.
    world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
    // With zero substeps Bullet takes the given time as a single step, so the solver runs exactly
    // once.
    world.stepSimulation(0.01f, 0, 0.01f);
    EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &eng::ImpulseSolver::SolveRow);
    EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &eng::ImpulseSolver::SolveRowLowerLimit);
    // The joint, the bodies and the world are locals, and the world, declared before the bodies,
    // is destroyed after them. It must let go of them first, and of the joint before the bodies it
    // refers to.
    world.removeConstraint(&joint);
    world.removeRigidBody(&b);
    world.removeRigidBody(&a);
}

// Two jointed chains standing on a floor, apart, and a box: the same world stepped with Bullet's
// solver and with ours ends in the same state, bit for bit, though ours solves the rows in waves
// of rows that share no body. The box may be held to a plane and slowed in its turns (factors
// other than 1), which takes the solver's general path.
class SolverWorld {
public:
    // The world keeps a pointer to the solver, so the solver has to outlive this object. Bodies
    // are added in a fixed order: 0 is the floor, 1 to 4 the chain at x = -1, 5 to 8 the chain at
    // x = 1 and 9 the box.
    SolverWorld(btConstraintSolver& solver, bool heldBox)
        : world_(&dispatcher_, &broadphase_, &solver, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_numIterations = 20;
        // Zero mass makes the floor static, and its top lies at -0.5 + 0.5 = 0.
        Add(0.0f, btVector3(0, -0.5f, 0), btVector3(5, 0.5f, 5));
        for (float x : {-1.0f, 1.0f}) {
            btRigidBody* below = nullptr;
            for (int i = 0; i < 4; ++i) {
                // The masses grow from 1 to 4 going up, and the centres stand at 0.3, 0.9, 1.5 and
                // 2.1. The step of 0.6 is the full height of a part, so the parts stand end to
                // end.
                btRigidBody* part = Add(1.0f + static_cast<float>(i),
                                        btVector3(x, 0.3f + 0.6f * static_cast<float>(i), 0.1f * x),
                                        btVector3(0.1f, 0.3f, 0.1f));
                if (below) Join(*below, *part, x);
                below = part;
            }
        }
        Add(2.0f, btVector3(0, 0.5f, 2.0f), btVector3(0.25f, 0.25f, 0.25f))
            ->setLinearVelocity(btVector3(1, 0, 0));
        bodies_.back()->setAngularVelocity(btVector3(0, 2, 0));
        if (heldBox) {
            bodies_.back()->setLinearFactor(btVector3(1, 1, 0));
            bodies_.back()->setAngularFactor(btVector3(0.5f, 1, 0.25f));
        }
    }
    // The members are destroyed in reverse order, bodies and joints before the world, so the world
    // has to release them here while they still exist.
    ~SolverWorld() {
        for (auto& j : joints_) world_.removeConstraint(j.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) world_.stepSimulation(0.01f, 0, 0.01f);
    }
    const std::vector<std::unique_ptr<btRigidBody>>& bodies() const { return bodies_; }

private:
    btRigidBody* Add(float mass, const btVector3& at, const btVector3& half) {
        shapes_.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        // A static body keeps zero inertia, which Bullet takes to mean that it cannot turn.
        if (mass > 0.0f) shapes_.back()->calculateLocalInertia(mass, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(mass, nullptr, shapes_.back().get(), inertia));
        btRigidBody* b = bodies_.back().get();
        // The tilt follows x, so the chains lean opposite ways by 0.05 rad. Neighbouring joint
        // ends then start about 0.6 * 0.05 = 0.03 apart, which gives the solver an error to close
        // from the first step.
        b->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 0.05f * at.x()), at));
        b->setFriction(0.8f);
        // A sleeping body would drop out of the solving, and later steps would compare nothing.
        b->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(b);
        return b;
    }
    void Join(btRigidBody& a, btRigidBody& b, float sign) {
        const btTransform frameA(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0));
        const btTransform frameB(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0));
        joints_.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB));
        auto& j = *joints_.back();
        j.setAngularLowerLimit(btVector3(-1.0f, -0.5f, -0.5f));
        j.setAngularUpperLimit(btVector3(1.0f, 0.5f, 0.5f));
        // In this constraint axes 0 to 2 are linear and 3 to 5 angular.
        for (int axis = 3; axis < 6; ++axis) {
            j.enableMotor(axis, true);
            // The speeds are 0.7, 1.4 and 2.1 for the three axes, and the sign of x turns the two
            // chains in opposite directions.
            j.setTargetVelocity(axis, sign * 0.7f * static_cast<float>(axis - 2));
            j.setMaxMotorForce(axis, 50.0f);
        }
        world_.addConstraint(&j, true);
    }

    // The order of declaration matters: the dispatcher takes the configuration, and the world
    // takes the dispatcher, broadphase and configuration, so each has to be built before its user.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
};

TEST_F(ImpulseSolverTest, IterationsInWavesStepAWorldAsBulletDoes) {
    // The reference has to run the scalar rows, as a SIMD variant may round differently and could
    // not be matched bit for bit.
    bullet.setConstraintRowSolverGeneric(bullet.getScalarConstraintRowSolverGeneric());
    bullet.setConstraintRowSolverLowerLimit(bullet.getScalarConstraintRowSolverLowerLimit());
    for (bool heldBox : {false, true}) {
        eng::ImpulseSolver ours;
        SolverWorld theirs(bullet, heldBox), mine(ours, heldBox);
        // Six rounds of 25 steps cover 1.5 simulated seconds. Comparing after each round narrows
        // down when two worlds part.
        for (int round = 0; round < 6; ++round) {
            theirs.Step(25);
            mine.Step(25);
            for (std::size_t i = 0; i < mine.bodies().size(); ++i) {
                const btRigidBody& t = *theirs.bodies()[i];
                const btRigidBody& m = *mine.bodies()[i];
                // Asserts, because after the first difference everything that follows differs too.
                ASSERT_TRUE(SameBits(m.getWorldTransform().getOrigin(), t.getWorldTransform().getOrigin()))
                    << "body " << i << " after " << 25 * (round + 1) << " steps, held box " << heldBox;
                ASSERT_TRUE(SameBits(m.getLinearVelocity(), t.getLinearVelocity())) << "body " << i;
                ASSERT_TRUE(SameBits(m.getAngularVelocity(), t.getAngularVelocity())) << "body " << i;
            }
        }
        // Something happened: the chains moved off their start.
        EXPECT_GT(mine.bodies()[4]->getWorldTransform().getOrigin().distance(btVector3(-1.0f, 2.1f, -0.1f)),
                  0.01f);
    }
}

}  // namespace
