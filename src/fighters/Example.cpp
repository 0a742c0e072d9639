/*
 * Keeps a jointed body upright and walking by steering joint targets and drive strengths. Awake
 * checks the parts and stores rest poses and drive presets. Each Update computes the centre of
 * mass and moves part 10 there, then Balance compares that marker with parts 6 and 9 to set the
 * walking and falling flags. FixedUpdate passes those flags to Legs, which swings the legs. The
 * weapon arm turns apart from this, in a routine that runs between StartHandRotation and
 * StopHandRotation.
 */
#include "src/fighters/Example.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace ink {

namespace {
// Normalised interpolation along the short way (a quaternion and its negation are one rotation).
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    const glm::quat mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                          from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    const float len = glm::length(mixed);
    // For t from 0 to 1 the length is near zero only if an input is, because the flip above leaves
    // no opposing pair; the start rotation is then kept.
    return len > 1e-6f ? mixed / len : from;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

eng::GameObject* Example::Part(int i) const {
    // Only the upper bound is checked, so i must not be negative.
    return i < static_cast<int>(PlayerParts.size()) ? PlayerParts[static_cast<std::size_t>(i)].Get()
                                                    : nullptr;
}

eng::ConfigurableJoint* Example::Joint(int i) const {
    return i < static_cast<int>(JointParts.size()) ? JointParts[static_cast<std::size_t>(i)].Get() : nullptr;
}

float Example::LocalZ(int part) const {
    const eng::GameObject* p = Part(part);
    return p ? p->transform().localPosition().z : 0.0f;
}

void Example::Awake() {
    handRotRout = 0;
    // Update and FixedUpdate do nothing unless this ends up true, which is why Balance and GetUp
    // use some parts and joints without a null check.
    valid_ = PlayerParts.size() >= 11 && JointParts.size() >= 10;
    for (int i = 0; valid_ && i < 11; ++i) valid_ = Part(i) != nullptr;
    for (int i = 0; valid_ && i < 10; ++i) valid_ = Joint(i) != nullptr;
    if (!valid_) {
        eng::Log::Error(
            "Example on '{}': a ragdoll needs 11 body parts and 10 joints, has {} and {} (or some are "
            "missing); it will not balance",
            name(), PlayerParts.size(), JointParts.size());
        return;
    }
    // The weapon arm sweeps past the right thigh and the stand-up arm past the left one.
    auto& physics = eng::PhysicsSystem::Get();
    auto ignore = [&](int a, int b) {
        for (eng::Collider* ca : Part(a)->GetComponents<eng::Collider>())
            for (eng::Collider* cb : Part(b)->GetComponents<eng::Collider>())
                physics.IgnoreCollision(*ca, *cb);
    };
    ignore(2, 4);
    ignore(3, 7);
    auto rest = [&](int part) {
        const auto* j = Part(part)->GetComponent<eng::ConfigurableJoint>();
        return j ? j->targetRotation() : glm::quat(1, 0, 0, 0);
    };
    // These poses are read from parts 4, 5, 7 and 8, and Legs eases the joints with the same
    // numbers back to them, so both lists must pair up at those indices.
    StartLegR1 = rest(4);
    StartLegR2 = rest(5);
    StartLegL1 = rest(7);
    StartLegL2 = rest(8);
    Spring0 = {0.0f, 0.0f, kInfinity};
    Spring150 = {150.0f, 0.0f, kInfinity};
    Spring300 = {300.0f, 100.0f, kInfinity};
    Spring320 = {320.0f, 0.0f, kInfinity};
    Spring1000 = {1000.0f, 0.0f, kInfinity};
    // A body assigned beforehand is kept; otherwise the first joint's body takes the role.
    if (!mainBody) mainBody = Joint(0)->GetComponent<eng::Rigidbody>();
}

void Example::AddHitForce(const glm::vec3& dir, float force) {
    const glm::vec3 impulse = dir * force * forceMultiplier;
    // The same push, shared by every part in proportion to its mass: each part gets the same change
    // of speed, so the joints need not drag the body after one light part and do not tear apart.
    std::vector<eng::Rigidbody*> bodies;
    float total = 0.0f;
    for (const auto& part : PlayerParts)
        if (eng::GameObject* object = part.Get())
            if (auto* body = object->GetComponent<eng::Rigidbody>();
                body && !body->isKinematic() && body->mass() > 0.0f) {
                bodies.push_back(body);
                total += body->mass();
            }
    // With no movable body to share the push, the main body takes all of it.
    if (total <= 0.0f) {
        if (eng::Rigidbody* body = mainBody.Get()) body->AddForce(impulse, eng::ForceMode::Impulse);
        return;
    }
    // With masses 6 and 2 and an impulse of 40, the shares are 30 and 10, and both bodies change
    // speed by 5.
    for (eng::Rigidbody* body : bodies) body->AddForce(impulse * (body->mass() / total), eng::ForceMode::Impulse);
}

void Example::StartHandRotation() {
    // A second start would run two routines and spin the arm twice as fast.
    StopHandRotation();
    handRotRout = StartRoutine(HandRotation());
}

void Example::StopHandRotation() {
    if (handRotRout) StopRoutine(handRotRout);
    handRotRout = 0;
}

eng::Routine Example::HandRotation() {
    handPhase_ = 0.0f;
    for (;;) {
        // While the flag is off the phase is kept, so the arm goes on from the same angle later.
        if (isCanRotHand) {
            // The phase gains 2 per second, so a full turn takes half a second; a phase of 0.25 is
            // 90 degrees.
            handPhase_ += eng::Time::deltaTime() * 2.0f;
            if (handPhase_ > 1.0f) handPhase_ = 0.0f;
            if (eng::ConfigurableJoint* arm = Joint(2))
                arm->SetTargetRotation(glm::quat(glm::radians(glm::vec3(360.0f * handPhase_, 0.0f, 0.0f))));
        }
        // Waits outside the condition, because otherwise the loop would never yield while the flag
        // is off.
        co_await eng::WaitFrame{};
    }
}

void Example::Blend(int joint, float x) {
    eng::ConfigurableJoint* j = Joint(joint);
    if (!j) return;
    const glm::quat t = j->targetRotation();
    // The clamp stops a high speed from overshooting the target. A speed of 10 with a step of 0.02
    // gives 0.2, a fifth of the remaining way per call.
    const float f = std::clamp(speedOfRotateToNormal * eng::Time::fixedDeltaTime(), 0.0f, 1.0f);
    j->SetTargetRotation(Nlerp(t, glm::quat(t.w, x, t.y, t.z), f));
}

// dx is a step in the quaternion's x component, not an angle, and steps add up from call to call.
void Example::Bump(int joint, float dx) {
    eng::ConfigurableJoint* j = Joint(joint);
    if (!j) return;
    glm::quat t = j->targetRotation();
    t.x += dx;
    j->SetTargetRotation(t);
}

void Example::SetDrives(int joint, const eng::JointDrive& x, const eng::JointDrive& yz) {
    if (eng::ConfigurableJoint* j = Joint(joint)) {
        j->SetAngularXDrive(x);
        j->SetAngularYZDrive(yz);
    }
}

void Example::Update() {
    if (!valid_) return;
    glm::vec3 weighted(0.0f);
    float mass = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const eng::ConfigurableJoint* j = Joint(i);
        const eng::Rigidbody* rb = j ? j->GetComponent<eng::Rigidbody>() : nullptr;
        if (!rb) continue;
        weighted += rb->mass() * rb->position();
        mass += rb->mass();
    }
    // Masses 1 at z 0 and 3 at z 2 give a centre at z 1.5. Without any mass the last centre stays.
    if (mass > 0.0f) COM = weighted / mass;
    // Must come before Balance, which reads the centre of mass back as part 10's local z.
    if (eng::GameObject* marker = Part(10)) marker->transform().SetPosition(COM);

    Balance();

    // Clearing the steps and both leg flags here is what lets Legs begin a new sequence at the
    // next walk.
    if (!WalkF && !WalkB) {
        StepR = StepL = Flag_Leg_R = Flag_Leg_L = false;
        Step_R_Time = Step_L_Time = 0.0f;
        Blend(0, 0.0f);
    }
    // The body always falls at the same speed.
    if (eng::Rigidbody* body = mainBody.Get()) {
        glm::vec3 v = body->velocity();
        if (v.y < 0.0f) {
            v.y = -yDownVelocity;
            body->SetVelocity(v);
        }
    }
}

void Example::Balance() {
    const float c = LocalZ(10), r = LocalZ(6), l = LocalZ(9);
    // A centre behind both parts walks back and one ahead of both walks forward; anywhere between
    // them neither flag is set.
    WalkB = c < r && c < l;
    if (WalkB) Blend(0, -0.1f);
    WalkF = c > r && c > l;
    if (WalkF) Blend(0, 0.0f);
    // Falling backward needs 0.2 more lean than forward: with a FallFactor of 0.5, the limits are
    // 0.5 ahead and 0.7 behind.
    Falling = (c > r + FallFactor && c > l + FallFactor) ||
              (c < r - (FallFactor + 0.2f) && c < l - (FallFactor + 0.2f));
    if (Falling) {
        SetDrives(1, Spring0, Spring0);
        // Legs multiplies its joint steps by this, so a falling body takes strides five times as
        // large.
        LegsHeight = 5.0f;
    } else {
        SetDrives(1, Spring1000, Spring300);
        LegsHeight = 1.0f;
        Blend(3, 0.0f);
        SetDrives(3, Spring0, Spring150);
    }
    // Part 1 counts as fallen unless it is more than 0.2 below part 0: with part 0 at height 1.0,
    // Fall is set from 0.8 upwards.
    Fall = Part(1)->transform().localPosition().y >= Part(0)->transform().localPosition().y - 0.2f;
    if (Fall) {
        // Comes after the branch above so that it overrides the stiff drives set there; GetUp may
        // then stiffen joint 3 again.
        SetDrives(1, Spring0, Spring0);
        GetUp();
    }
}

void Example::GetUp() {
    eng::ConfigurableJoint* arm = Joint(3);
    if (WalkF) {
        SetDrives(3, Spring320, Spring320);
        Blend(0, -0.1f);
        // The limit is tested before the step, so x can end up to 0.07 past it.
        if (arm->targetRotation().x < kStandUpLimit) Bump(3, 0.07f);
    }
    if (WalkB) {
        SetDrives(3, Spring320, Spring320);
        if (arm->targetRotation().x > -kStandUpLimit) Bump(3, -0.09f);
    }
}

void Example::FixedUpdate() {
    if (valid_) Legs();
}

void Example::Legs() {
    const float r = LocalZ(6), l = LocalZ(9);
    const float dt = eng::Time::fixedDeltaTime();
    // A sequence starts once; afterwards the steps alternate by time until walking stops.
    if (WalkF) {
        // Walking forward starts with the rear leg, walking back with the front one. Setting both
        // leg flags keeps the other start conditions from firing until Update clears them.
        if (r < l && !StepL && !Flag_Leg_R) Flag_Leg_R = StepR = Flag_Leg_L = true;
        if (r > l && !StepR && !Flag_Leg_L) Flag_Leg_L = StepL = Flag_Leg_R = true;
    }
    if (WalkB) {
        if (r > l && !StepL && !Flag_Leg_R) Flag_Leg_R = StepR = Flag_Leg_L = true;
        if (r < l && !StepR && !Flag_Leg_L) Flag_Leg_L = StepL = Flag_Leg_R = true;
    }
    auto restTowards = [&](int joint, const glm::quat& rest, float factor) {
        if (eng::ConfigurableJoint* j = Joint(joint))
            j->SetTargetRotation(Nlerp(j->targetRotation(), rest, factor));
    };
    if (StepR) {
        Step_R_Time += dt;
        if (WalkF) {
            // At a LegsHeight of 1, joints 4, 5 and 7 move by 0.07, -0.08 and -0.01 per tick; at
            // 5, by 0.35, -0.4 and -0.05.
            Bump(4, LegsHeight * 0.07f);
            Bump(5, 2.0f * (LegsHeight * -0.04f));
            Bump(7, (LegsHeight * -0.02f) * 0.5f);
        }
        if (WalkB) {
            Bump(4, LegsHeight * -0.0f);
            Bump(5, 2.0f * (LegsHeight * -0.06f));
            Bump(7, (LegsHeight * 0.02f) * 0.5f);
        }
        if (Step_R_Time > TimeStep) {
            StepR = false;
            Step_R_Time = 0.0f;
            // The left step's block comes later in this method, so it begins in the same tick.
            if (WalkB || WalkF) StepL = true;
        }
    } else {
        // With a step of 0.02 the factors are 0.16 and 0.34, so joint 5 settles faster than joint
        // 4.
        restTowards(4, StartLegR1, 8.0f * dt);
        restTowards(5, StartLegR2, 17.0f * dt);
    }
    if (StepL) {
        Step_L_Time += dt;
        if (WalkF) {
            Bump(7, LegsHeight * 0.07f);
            Bump(8, 2.0f * (LegsHeight * -0.04f));
            Bump(4, (LegsHeight * -0.02f) * 0.5f);
        }
        if (WalkB) {
            Bump(7, LegsHeight * -0.0f);
            Bump(8, 2.0f * (LegsHeight * -0.06f));
            Bump(4, (LegsHeight * 0.02f) * 0.5f);
        }
        if (Step_L_Time > TimeStep) {
            StepL = false;
            Step_L_Time = 0.0f;
            // The right step's block has already run, so this step begins on the next fixed tick.
            if (WalkB || WalkF) StepR = true;
        }
    } else {
        restTowards(7, StartLegL1, 8.0f * dt);
        restTowards(8, StartLegL2, 17.0f * dt);
    }
}

}  // namespace ink
