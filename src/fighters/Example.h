#pragma once
// Example: the active ragdoll's balance. Each frame it finds the body's centre of mass, compares it
// with the feet along the fighter's own walking axis and decides whether the body leans forward
// (walks forward), leans back (walks back), is falling or lies fallen; it tilts the pelvis target,
// stiffens or relaxes the upper body and, when fallen, pushes the stand-up arm. Each physics step
// it swings the legs in alternating timed steps while the body leans. A routine spins the weapon
// arm. The walking speed itself comes from CharacterMovement.
//
// Part indices (PlayerParts and JointParts name the same part for 0..9):
//   0 pelvis (main body)   1 upper body   2 weapon arm   3 stand-up arm
//   4, 5 right thigh, shin  6 right foot   7, 8 left thigh, shin   9 left foot   10 centre-of-mass marker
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

namespace ink {

class Example : public eng::Component {
public:
    ENG_COMPONENT(Example)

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
    void Balance();
    void GetUp();
    void Legs();
    void Blend(int joint, float x);
    void Bump(int joint, float dx);
    void SetDrives(int joint, const eng::JointDrive& x, const eng::JointDrive& yz);
    eng::ConfigurableJoint* Joint(int i) const;
    eng::GameObject* Part(int i) const;
    float LocalZ(int part) const;
    eng::Routine HandRotation();

    bool valid_ = false;
    float handPhase_ = 0.0f;
};

}  // namespace ink
