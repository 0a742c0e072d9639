#pragma once
// The Bullet constraint under a ConfigurableJoint. Bullet works out a joint's frames and angles
// (calculateTransforms) when it counts the joint's rows in getInfo1, although the drives have just
// worked them out from the same poses. The count here uses that work when nothing it reads has
// changed since: the bodies' poses and inverse masses, to the bit, and the limits (ApplyLimits
// forgets it). The result is the same as Bullet's own.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace eng {

class JointConstraint final : public btGeneric6DofSpring2Constraint {
public:
    using btGeneric6DofSpring2Constraint::btGeneric6DofSpring2Constraint;

    // calculateTransforms() from the bodies' present poses, remembering what it read.
    void CalculateTransforms();
    // The limits have changed: the next count works everything out again.
    void Forget() { known_ = false; }

    void getInfo1(btConstraintInfo1* info) override;

private:
    bool Unchanged() const;

    bool known_ = false;
    btTransform poseA_, poseB_;
    btScalar inverseMassA_ = 0.0f, inverseMassB_ = 0.0f;
};

}  // namespace eng
