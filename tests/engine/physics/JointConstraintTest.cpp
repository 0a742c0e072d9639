// The joint's constraint counts its rows from the drives' work only while nothing it read has
// changed: a moved body or new limits must give Bullet's own count and angles.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/physics/JointConstraint.h"

namespace {

bool SameBits(const btVector3& x, const btVector3& y) {
    return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(float)) == 0;
}

// Two upright boxes, 0.6 tall and joined end to end. The constraints refer to these bodies, so the
// pair has to outlive them.
struct Pair {
    btBoxShape box{btVector3(0.1f, 0.3f, 0.1f)};
    btRigidBody a{1.0f, nullptr, &box, btVector3(0.1f, 0.1f, 0.1f)};
    btRigidBody b{2.0f, nullptr, &box, btVector3(0.1f, 0.1f, 0.1f)};
    Pair() {
        // The turn of 0.3 rad about z is past the limit of 0.25 set in Make, so that limit is
        // violated from the start.
        b.setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 0.3f), btVector3(0, 0.6f, 0)));
    }
    // One template sets up both constraint types, so that they differ in nothing but their class.
    template <class C>
    C Make() {
        C c(a, b, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.3f, 0)), RO_XYZ);
        c.setAngularLowerLimit(btVector3(-0.2f, -0.5f, -0.25f));
        c.setAngularUpperLimit(btVector3(0.2f, 0.5f, 0.25f));
        c.enableMotor(4, true);
        return c;
    }
};

TEST(JointConstraintTest, CountsAsBulletDoesWhateverChangedSinceTheDrives) {
    struct Case {
        const char* what;
        std::function<void(Pair&, eng::JointConstraint&)> change;
        bool narrowsLimits = false;  // the same limits go on Bullet's own constraint
    } cases[] = {
        {"nothing", [](Pair&, eng::JointConstraint&) {}},
        {"body B turned",
         [](Pair& p, eng::JointConstraint&) {
             // Now 0.1 rad and inside the limit, so angles kept from before the change would be
             // wrong.
             p.b.getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), 0.1f));
         }},
        {"body A moved",
         [](Pair& p, eng::JointConstraint&) { p.a.getWorldTransform().setOrigin(btVector3(0, 0.01f, 0)); }},
        {"limits narrowed",
         [](Pair&, eng::JointConstraint& c) {
             c.setLimit(5, -0.05f, 0.05f);
             // New limits are followed by an explicit Forget, whereas the two cases that move a
             // body make no such call.
             c.Forget();
         },
         true},
    };
    for (const Case& k : cases) {
        // A new pair for each case, so that no change carries over to the next.
        Pair p;
        auto mine = p.Make<eng::JointConstraint>();
        auto theirs = p.Make<btGeneric6DofSpring2Constraint>();
        // Done before the change on purpose: whatever is stored here is out of date in the cases
        // that follow, and getInfo1 must not rely on it then.
        mine.CalculateTransforms();
        k.change(p, mine);
        // Both constraints share the bodies, so a moved body reaches both, but limits belong to
        // each constraint and have to be set twice.
        if (k.narrowsLimits) theirs.setLimit(5, -0.05f, 0.05f);
        btTypedConstraint::btConstraintInfo1 m{}, t{};
        mine.getInfo1(&m);
        theirs.getInfo1(&t);
        EXPECT_EQ(m.m_numConstraintRows, t.m_numConstraintRows) << k.what;
        // The locked linear axes account for three rows, so more than three means that angular
        // rows are counted as well.
        EXPECT_GT(t.m_numConstraintRows, 3) << k.what;  // the limits hold and the motor runs
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(SameBits(mine.getAxis(i), theirs.getAxis(i))) << k.what << ", axis " << i;
            // Compared exactly, with no tolerance.
            EXPECT_EQ(mine.getAngle(i), theirs.getAngle(i)) << k.what << ", angle " << i;
            EXPECT_EQ(mine.getRotationalLimitMotor(i)->m_currentLimit,
                      theirs.getRotationalLimitMotor(i)->m_currentLimit)
                << k.what << ", limit " << i;
        }
    }
}

}  // namespace
