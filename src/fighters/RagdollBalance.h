#pragma once
// RagdollBalance (described as Example): the active ragdoll's balance. Each frame it finds the body's centre
// of mass, compares it with the feet along the fighter's own walking axis and decides whether the body leans
// forward (walks forward), leans back (walks back), is falling or lies fallen; it tilts the pelvis target,
// stiffens or relaxes the upper body and, when fallen, pushes the stand-up arm. Each physics step
// it swings the legs in alternating timed steps while the body leans. A routine spins the weapon
// arm. The walking speed itself comes from CharacterMovement.
//
// PlayerParts and JointParts are indexed by RagdollPart (RagdollParts.h); they name the same part
// for 0..9, and part 10 is the centre-of-mass marker.
// The tests read local positions, so the template's hierarchy gives them their meaning: the feet
// and the marker sit directly under the fighter's root, the upper body under the pelvis.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/JointDrive.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "src/fighters/RagdollParts.h"

namespace ink {

class RagdollBalance : public eng::Component {
public:
    ENG_COMPONENT(RagdollBalance)

    // Authored and live values, named as the game names them.
    float yDownVelocity = 3.0f;
    std::vector<eng::Ref<eng::GameObject>> PlayerParts;
    std::vector<eng::Ref<eng::ConfigurableJoint>> JointParts;
    glm::vec3 COM{0.0f};
    float TouchForce = 0.0f;
    float TimeStep = 0.1f;
    float LegsHeight = 1.0f;
    float FallFactor = 0.6f;
    float Step_R_Time = 0.0f;
    float Step_L_Time = 0.0f;
    bool StepR = false;
    bool StepL = false;
    bool WalkF = false;
    bool WalkB = false;
    bool Falling = false;
    bool Fall = false;
    bool StandUp = false;
    bool flag = false;
    bool Flag_Leg_R = false;
    bool Flag_Leg_L = false;
    glm::quat StartLegR1{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat StartLegR2{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat StartLegL1{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat StartLegL2{1.0f, 0.0f, 0.0f, 0.0f};
    eng::JointDrive Spring0, Spring150, Spring300, Spring320, Spring1000;
    glm::vec3 forceMultiplier{1.0f};
    eng::Ref<eng::Rigidbody> mainBody;
    bool isCanRotHand = false;
    float speedOfRotateToNormal = 6.0f;
    eng::RoutineHandle handRotRout = 0;

    // The push of a hit: an impulse of dir × force, scaled per axis by forceMultiplier.
    void AddHitForce(const glm::vec3& dir, float force);
    void StartHandRotation();
    void StopHandRotation();
    float handPhase() const { return handPhase_; }  // the arm routine's phase p, 0..1

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // The stand-up arm stops rising at this target x (and falls to its negative).
    static constexpr float kStandUpLimit = 1.7f;

private:
    // One leg's view of the described fields: its joints, its foot and its step state.
    struct Leg {
        RagdollPart thigh, shin, foot;
        bool& step;
        float& stepTime;
        bool& flag;  // its step sequence has started
        const glm::quat& thighRest;
        const glm::quat& shinRest;
    };
    Leg Right();
    Leg Left();

    void Balance();
    void GetUp();
    void Legs();
    // Starts the leg's step when its foot is the one to move (the walk leans over the other).
    void StartStep(Leg& leg, Leg& partner, bool footToMove);
    // While stepping, lifts the leg and pushes its partner back; otherwise eases it to rest.
    void StepLeg(Leg& leg, Leg& partner);
    void Blend(RagdollPart joint, float x);
    void Bump(RagdollPart joint, float dx);
    void SetDrives(RagdollPart joint, const eng::JointDrive& x, const eng::JointDrive& yz);
    eng::ConfigurableJoint* Joint(RagdollPart part) const;
    eng::GameObject* Part(RagdollPart part) const;
    float LocalZ(RagdollPart part) const;
    eng::Routine HandRotation();

    bool valid_ = false;
    float handPhase_ = 0.0f;
};

// The described name, which the fighters' code and tests use.
using Example = RagdollBalance;

}  // namespace ink
