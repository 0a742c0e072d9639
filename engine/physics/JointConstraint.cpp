/*
 * Keeps a snapshot of the poses and inverse masses that went into Bullet's frame and angle
 * calculation, so that the row count can reuse its results. CalculateTransforms takes the
 * snapshot, Unchanged compares it with the bodies as they are now, and getInfo1 either counts from
 * the stored limit states or hands the whole job to Bullet.
 */
#include "engine/physics/JointConstraint.h"

#include <cstring>

namespace eng {

namespace {
bool SameBits(const btVector3& x, const btVector3& y) {
    // Only x, y and z are compared, as the fourth float is padding. By bits, 0 and -0 differ,
    // which at worst costs a recalculation.
    return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btTransform& x, const btTransform& y) {
    for (int r = 0; r < 3; ++r)
        if (!SameBits(x.getBasis()[r], y.getBasis()[r])) return false;
    return SameBits(x.getOrigin(), y.getOrigin());
}

bool SameBits(btScalar x, btScalar y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}
}  // namespace

void JointConstraint::CalculateTransforms() {
    poseA_ = m_rbA.getCenterOfMassTransform();
    poseB_ = m_rbB.getCenterOfMassTransform();
    inverseMassA_ = m_rbA.getInvMass();
    inverseMassB_ = m_rbB.getInvMass();
    calculateTransforms(poseA_, poseB_);
    known_ = true;
}

bool JointConstraint::Unchanged() const {
    return SameBits(m_rbA.getCenterOfMassTransform(), poseA_) &&
           SameBits(m_rbB.getCenterOfMassTransform(), poseB_) &&
           SameBits(m_rbA.getInvMass(), inverseMassA_) && SameBits(m_rbB.getInvMass(), inverseMassB_);
}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
    if (!known_ || !Unchanged()) {
        // Bullet now recalculates from poses the snapshot doesn't hold, so it stays invalid until
        // the next CalculateTransforms.
        known_ = false;
        btGeneric6DofSpring2Constraint::getInfo1(info);
        return;
    }
    // Bullet's count, less its calculateTransforms: each limit, motor and spring takes a row, a
    // limit with both ends at once (4) two.
    info->m_numConstraintRows = 0;
    info->nub = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_linearLimits.m_currentLimit[i] == 4)
            info->m_numConstraintRows += 2;
        else if (m_linearLimits.m_currentLimit[i] != 0)
            info->m_numConstraintRows += 1;
        if (m_linearLimits.m_enableMotor[i]) info->m_numConstraintRows += 1;
        if (m_linearLimits.m_enableSpring[i]) info->m_numConstraintRows += 1;
    }
    for (int i = 0; i < 3; ++i) {
        // Sets this axis's m_currentLimit from its angle, so it must run before the state is read
        // below.
        testAngularLimitMotor(i);
        if (m_angularLimits[i].m_currentLimit == 4)
            info->m_numConstraintRows += 2;
        else if (m_angularLimits[i].m_currentLimit != 0)
            info->m_numConstraintRows += 1;
        if (m_angularLimits[i].m_enableMotor) info->m_numConstraintRows += 1;
        if (m_angularLimits[i].m_enableSpring) info->m_numConstraintRows += 1;
    }
}

}  // namespace eng
