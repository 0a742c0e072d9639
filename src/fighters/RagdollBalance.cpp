/*
 * Keeps the ragdoll upright by changing joint targets and drives, not by moving its limbs
 * directly. Awake checks the part lists and sets valid_, without which the frame and physics
 * updates do nothing. Update places the centre-of-mass marker, and Balance then compares it with
 * the feet to set the walk and fall flags. FixedUpdate reads those flags and the leg height to
 * drive the step cycle. The arm's spin and the hit impulses run apart from this cycle.
 */
#include "src/fighters/RagdollBalance.h"

#include <algorithm>
#include <limits>
#include <tuple>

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
    // Once the sign is matched, two unit quaternions mixed with t in 0..1 stay at least about 0.7
    // long, so the fallback matters only for inputs that are themselves close to zero.
    return len > 1e-6f ? mixed / len : from;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

// Gives null both for a list that is too short and for an empty reference, so callers outside the
// validated path must test the result.
eng::GameObject* RagdollBalance::Part(RagdollPart part) const {
    const int i = Index(part);
    return i < static_cast<int>(PlayerParts.size()) ? PlayerParts[static_cast<std::size_t>(i)].Get()
                                                    : nullptr;
}

eng::ConfigurableJoint* RagdollBalance::Joint(RagdollPart part) const {
    const int i = Index(part);
    return i < static_cast<int>(JointParts.size()) ? JointParts[static_cast<std::size_t>(i)].Get() : nullptr;
}

// A missing part reads as 0, the same as a part at the root's own z.
float RagdollBalance::LocalZ(RagdollPart part) const {
    const eng::GameObject* p = Part(part);
    return p ? p->transform().localPosition().z : 0.0f;
}

// The validation has to come first: the code after it dereferences parts and joints without
// testing them.
void RagdollBalance::Awake() {
    handRotRout = 0;
    valid_ = PlayerParts.size() >= kRagdollParts && JointParts.size() >= kRagdollJoints;
    for (int i = 0; valid_ && i < kRagdollParts; ++i) valid_ = Part(static_cast<RagdollPart>(i)) != nullptr;
    for (int i = 0; valid_ && i < kRagdollJoints; ++i) valid_ = Joint(static_cast<RagdollPart>(i)) != nullptr;
    if (!valid_) {
        eng::Log::Error(
            "Example on '{}': a ragdoll needs {} body parts and {} joints, has {} and {} (or some are "
            "missing); it will not balance",
            name(), kRagdollParts, kRagdollJoints, PlayerParts.size(), JointParts.size());
        return;
    }
    // The weapon arm sweeps past the right thigh and the stand-up arm past the left one.
    auto& physics = eng::PhysicsSystem::Get();
    auto ignore = [&](RagdollPart a, RagdollPart b) {
        for (eng::Collider* ca : Part(a)->GetComponents<eng::Collider>())
            for (eng::Collider* cb : Part(b)->GetComponents<eng::Collider>())
                physics.IgnoreCollision(*ca, *cb);
    };
    ignore(RagdollPart::WeaponArm, RagdollPart::ThighR);
    ignore(RagdollPart::StandUpArm, RagdollPart::ThighL);
    // The rest pose comes from the joint found on the body part itself, not from JointParts; a
    // part without one rests at the identity rotation.
    auto rest = [&](RagdollPart part) {
        const auto* j = Part(part)->GetComponent<eng::ConfigurableJoint>();
        return j ? j->targetRotation() : glm::quat(1, 0, 0, 0);
    };
    StartLegR1 = rest(RagdollPart::ThighR);
    StartLegR2 = rest(RagdollPart::ShinR);
    StartLegL1 = rest(RagdollPart::ThighL);
    StartLegL2 = rest(RagdollPart::ShinL);
    Spring0 = {0.0f, 0.0f, kInfinity};
    Spring150 = {150.0f, 0.0f, kInfinity};
    Spring300 = {300.0f, 100.0f, kInfinity};
    Spring320 = {320.0f, 0.0f, kInfinity};
    Spring1000 = {1000.0f, 0.0f, kInfinity};
    // An authored main body is kept; the pelvis is only the default.
    if (!mainBody) mainBody = Joint(RagdollPart::Pelvis)->GetComponent<eng::Rigidbody>();
}

// Example: with an impulse of 350 and a total mass of 10, a part of mass 2 receives 70 and one of
// mass 1 receives 35, so both gain a speed of 35.
void RagdollBalance::AddHitForce(const glm::vec3& dir, float force) {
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
    // With no movable part that has mass there is nothing to share by, and dividing by the total
    // would fail, so the main body takes the whole impulse.
    if (total <= 0.0f) {
        if (eng::Rigidbody* body = mainBody.Get()) body->AddForce(impulse, eng::ForceMode::Impulse);
        return;
    }
    for (eng::Rigidbody* body : bodies)
        body->AddForce(impulse * (body->mass() / total), eng::ForceMode::Impulse);
}

void RagdollBalance::StartHandRotation() {
    // A second start would run two routines and spin the arm twice as fast.
    StopHandRotation();
    handRotRout = StartRoutine(HandRotation());
}

void RagdollBalance::StopHandRotation() {
    if (handRotRout) StopRoutine(handRotRout);
    handRotRout = 0;
}

// The phase grows by 2 per second, so a full turn takes about half a second; a phase of 0.25 sets
// the arm to 90 degrees. Clearing isCanRotHand pauses the spin and keeps the phase, whereas
// starting the routine again begins from 0.
eng::Routine RagdollBalance::HandRotation() {
    handPhase_ = 0.0f;
    for (;;) {
        if (isCanRotHand) {
            handPhase_ += eng::Time::deltaTime() * 2.0f;
            if (handPhase_ > 1.0f) handPhase_ = 0.0f;
            if (eng::ConfigurableJoint* arm = Joint(RagdollPart::WeaponArm))
                arm->SetTargetRotation(glm::quat(glm::radians(glm::vec3(360.0f * handPhase_, 0.0f, 0.0f))));
        }
        co_await eng::WaitFrame{};
    }
}

// Eases only the x component of the target towards the given value, keeping w, y and z as the
// goal's other components. The mix is normalised, so all four may shift. With a speed of 6 and a
// fixed step of 0.02 s, each call covers 0.12 of the way; the clamp prevents overshoot at high
// speeds.
void RagdollBalance::Blend(RagdollPart joint, float x) {
    eng::ConfigurableJoint* j = Joint(joint);
    if (!j) return;
    const glm::quat t = j->targetRotation();
    const float f = std::clamp(speedOfRotateToNormal * eng::Time::fixedDeltaTime(), 0.0f, 1.0f);
    j->SetTargetRotation(Nlerp(t, glm::quat(t.w, x, t.y, t.z), f));
}

// Adds straight to x and passes the sum on without normalising, unlike Blend. The stand-up limit
// of 1.7 is compared with this x and lies beyond what a unit quaternion can hold.
void RagdollBalance::Bump(RagdollPart joint, float dx) {
    eng::ConfigurableJoint* j = Joint(joint);
    if (!j) return;
    glm::quat t = j->targetRotation();
    t.x += dx;
    j->SetTargetRotation(t);
}

void RagdollBalance::SetDrives(RagdollPart joint, const eng::JointDrive& x, const eng::JointDrive& yz) {
    if (eng::ConfigurableJoint* j = Joint(joint)) {
        j->SetAngularXDrive(x);
        j->SetAngularYZDrive(yz);
    }
}

void RagdollBalance::Update() {
    if (!valid_) return;
    glm::vec3 weighted(0.0f);
    float mass = 0.0f;
    for (int i = 0; i < kRagdollJoints; ++i) {
        const eng::ConfigurableJoint* j = Joint(static_cast<RagdollPart>(i));
        const eng::Rigidbody* rb = j ? j->GetComponent<eng::Rigidbody>() : nullptr;
        if (!rb) continue;
        weighted += rb->mass() * rb->position();
        mass += rb->mass();
    }
    // Each part counts by its mass: 1 at z 0 and 3 at z 2 give a centre at z 1.5. With no mass at
    // all the last centre is kept.
    if (mass > 0.0f) COM = weighted / mass;
    if (eng::GameObject* marker = Part(RagdollPart::Com)) marker->transform().SetPosition(COM);

    // The marker must already be in place, because Balance reads its local z as the body's lean.
    Balance();

    // Clearing the start flags as well as the steps lets the next lean choose afresh which foot
    // goes first.
    if (!WalkF && !WalkB) {
        StepR = StepL = Flag_Leg_R = Flag_Leg_L = false;
        Step_R_Time = Step_L_Time = 0.0f;
        Blend(RagdollPart::Pelvis, 0.0f);
    }
    // The body always falls at the same speed.
    if (eng::Rigidbody* body = mainBody.Get()) {
        glm::vec3 v = body->velocity();
        // A downward speed of 0.1 and one of 20 both become yDownVelocity; upward movement is left
        // alone.
        if (v.y < 0.0f) {
            v.y = -yDownVelocity;
            body->SetVelocity(v);
        }
    }
}

// A centre between the feet, or level with one, means no walking. Example with feet at z 0.1 and
// -0.2 and a FallFactor of 0.6: above 0.1 the body walks forward and above 0.7 it is falling;
// below -0.2 it walks back and below -1.0 it is falling. The backward margin is 0.2 wider.
void RagdollBalance::Balance() {
    using P = RagdollPart;
    const float c = LocalZ(P::Com), r = LocalZ(P::FootR), l = LocalZ(P::FootL);
    WalkB = c < r && c < l;
    if (WalkB) Blend(P::Pelvis, -0.1f);
    WalkF = c > r && c > l;
    if (WalkF) Blend(P::Pelvis, 0.0f);
    Falling = (c > r + FallFactor && c > l + FallFactor) ||
              (c < r - (FallFactor + 0.2f) && c < l - (FallFactor + 0.2f));
    // A falling body goes limp at the waist and its leg bumps grow fivefold. Otherwise the stiff
    // drives are put back every frame, which also undoes the relaxing done below for a fallen
    // body.
    if (Falling) {
        SetDrives(P::UpperBody, Spring0, Spring0);
        LegsHeight = 5.0f;
    } else {
        SetDrives(P::UpperBody, Spring1000, Spring300);
        LegsHeight = 1.0f;
        Blend(P::StandUpArm, 0.0f);
        SetDrives(P::StandUpArm, Spring0, Spring150);
    }
    // This test runs after the drives are chosen, so a fallen body ends up with a limp upper body
    // even when it is not counted as falling.
    Fall = Part(P::UpperBody)->transform().localPosition().y >=
           Part(P::Pelvis)->transform().localPosition().y - 0.2f;
    if (Fall) {
        SetDrives(P::UpperBody, Spring0, Spring0);
        GetUp();
    }
}

// Pushes the arm to the side the body leans to, and does nothing without a lean. The stronger
// drives replace those Balance set earlier in the same frame. The limit is tested before the bump,
// so x can pass it by less than one bump.
void RagdollBalance::GetUp() {
    eng::ConfigurableJoint* arm = Joint(RagdollPart::StandUpArm);
    if (WalkF) {
        SetDrives(RagdollPart::StandUpArm, Spring320, Spring320);
        Blend(RagdollPart::Pelvis, -0.1f);
        if (arm->targetRotation().x < kStandUpLimit) Bump(RagdollPart::StandUpArm, 0.07f);
    }
    if (WalkB) {
        SetDrives(RagdollPart::StandUpArm, Spring320, Spring320);
        if (arm->targetRotation().x > -kStandUpLimit) Bump(RagdollPart::StandUpArm, -0.09f);
    }
}

void RagdollBalance::FixedUpdate() {
    if (valid_) Legs();
}

// The step, time and flag members are references, so changes made through a Leg land in the
// component's own fields and last beyond the call.
RagdollBalance::Leg RagdollBalance::Right() {
    return {RagdollPart::ThighR, RagdollPart::ShinR, RagdollPart::FootR, StepR,
            Step_R_Time,         Flag_Leg_R,         StartLegR1,         StartLegR2};
}

RagdollBalance::Leg RagdollBalance::Left() {
    return {RagdollPart::ThighL, RagdollPart::ShinL, RagdollPart::FootL, StepL,
            Step_L_Time,         Flag_Leg_L,         StartLegL1,         StartLegL2};
}

void RagdollBalance::Legs() {
    Leg right = Right(), left = Left();
    const float r = LocalZ(right.foot), l = LocalZ(left.foot);
    // A sequence starts once; afterwards the steps alternate by time until walking stops. Walking
    // forward the foot behind moves first, walking back the foot ahead.
    if (WalkF) {
        // Example: walking forward with the right foot at -0.2 and the left at 0.1, the right one
        // starts. Level feet start neither.
        StartStep(right, left, r < l);
        StartStep(left, right, r > l);
    }
    if (WalkB) {
        StartStep(right, left, r > l);
        StartStep(left, right, r < l);
    }
    StepLeg(right, left);
    StepLeg(left, right);
}

void RagdollBalance::StartStep(Leg& leg, Leg& partner, bool footToMove) {
    // Both flags are set together, so neither leg can start a second sequence until Update clears
    // them.
    if (footToMove && !partner.step && !leg.flag) leg.flag = leg.step = partner.flag = true;
}

// An idle leg eases to its rest pose, the shin about twice as fast as the thigh: at a fixed step
// of 0.02 s they cover 0.34 and 0.16 of the way. A stepping leg gets bumps until its time is up.
void RagdollBalance::StepLeg(Leg& leg, Leg& partner) {
    const float dt = eng::Time::fixedDeltaTime();
    if (!leg.step) {
        for (auto [joint, rest, rate] :
             {std::tuple{leg.thigh, &leg.thighRest, 8.0f}, std::tuple{leg.shin, &leg.shinRest, 17.0f}})
            if (eng::ConfigurableJoint* j = Joint(joint))
                j->SetTargetRotation(Nlerp(j->targetRotation(), *rest, rate * dt));
        return;
    }
    leg.stepTime += dt;
    // At a leg height of 1, each physics step adds 0.07 to the thigh, takes 0.08 from the shin and
    // takes 0.01 from the partner's thigh; at a height of 5 these are 0.35, 0.4 and 0.05.
    if (WalkF) {
        Bump(leg.thigh, LegsHeight * 0.07f);
        Bump(leg.shin, 2.0f * (LegsHeight * -0.04f));
        Bump(partner.thigh, (LegsHeight * -0.02f) * 0.5f);
    }
    if (WalkB) {
        Bump(leg.thigh, LegsHeight * -0.0f);
        Bump(leg.shin, 2.0f * (LegsHeight * -0.06f));
        Bump(partner.thigh, (LegsHeight * 0.02f) * 0.5f);
    }
    if (leg.stepTime > TimeStep) {
        leg.step = false;
        leg.stepTime = 0.0f;
        // The partner takes over only while the body still leans, which ends the alternation when
        // walking stops. Since the right leg is handled first, a handover to the left acts in the
        // same physics step, and one to the right waits for the next.
        if (WalkB || WalkF) partner.step = true;
    }
}

}  // namespace ink
