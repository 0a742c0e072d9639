#include "content/fighters/RagdollPrefab.h"

#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/Example.h"

namespace ink {

namespace {
using Motion = eng::ConfigurableJoint::Motion;
}  // namespace

void RagdollPrefab::Register() {
    eng::Resources::RegisterTemplate(kPath, [](eng::Scene& scene, eng::Transform* parent) {
        return Build(scene, parent, *RagdollSettings::Load());
    });
}

namespace {
constexpr float kArmGapShare = 0.9f;
}  // namespace

eng::GameObject* RagdollPrefab::Build(eng::Scene& scene, eng::Transform* parent, const RagdollSettings& s,
                                      int layer) {
    eng::Scene::BuildScope scope(scene);
    auto* root = scene.CreateObject("Ragdoll", parent);
    root->SetLayer(layer);

    // Parts are placed in the root's frame: build with the root at its own origin, facing +z.
    auto place = [&](const char* name, eng::GameObject* under, const glm::vec3& centre, const glm::vec3& size,
                     float share) {
        auto* go = scene.CreateObject(name, &under->transform());
        go->SetLayer(layer);
        go->transform().SetLocalPosition(
            under->transform().InverseTransformPoint(root->transform().TransformPoint(centre)));
        go->transform().SetLocalRotation(glm::inverse(under->transform().rotation()) *
                                         root->transform().rotation());
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->SetMass(s.totalMass * share);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize(size);
        box->SetFriction(s.friction);
        return go;
    };
    auto joint = [&](eng::GameObject* part, eng::GameObject* connected, const glm::vec3& anchor) {
        auto* j = part->AddComponent<eng::ConfigurableJoint>();
        j->SetConnectedBody(connected ? connected->GetComponent<eng::Rigidbody>() : nullptr);
        j->SetAnchor(anchor);
        j->SetAxis({1.0f, 0.0f, 0.0f});  // along the body's +X: a positive X target flexes a hip
        j->SetSecondaryAxis({0.0f, 1.0f, 0.0f});
        if (connected) j->SetProjectionDistance(s.projectionDistance);
        return j;
    };

    const float half = 0.5f * s.stance;
    const float hipY = kPelvisHeight - 0.10f;  // bottom of the pelvis
    const float kneeY = 0.48f, ankleY = 0.08f;
    const float shoulderY = 1.62f;

    auto* pelvis = place("Pelvis", root, {0.0f, kPelvisHeight, 0.0f}, {0.30f, 0.20f, 0.18f}, s.pelvisShare);
    auto* upper = place("UpperBody", pelvis, {0.0f, 1.43f, 0.0f}, {0.32f, 0.62f, 0.20f}, s.upperBodyShare);
    auto* weaponArm =
        place("WeaponArm", upper, {-0.22f, shoulderY - 0.30f, 0.0f}, {0.08f, 0.60f, 0.08f}, s.armShare);
    auto* standArm =
        place("StandUpArm", upper, {0.22f, shoulderY - 0.30f, 0.0f}, {0.08f, 0.60f, 0.08f}, s.armShare);
    auto* thighR = place("ThighR", pelvis, {-0.10f, 0.5f * (hipY + kneeY), half},
                         {0.12f, hipY - kneeY, 0.12f}, s.thighShare);
    auto* shinR = place("ShinR", thighR, {-0.10f, 0.5f * (kneeY + ankleY), half},
                        {0.10f, kneeY - ankleY, 0.10f}, s.shinShare);
    auto* footR = place("FootR", root, {-0.10f, 0.5f * ankleY, half}, {0.10f, ankleY, 0.22f}, s.footShare);
    auto* thighL = place("ThighL", pelvis, {0.10f, 0.5f * (hipY + kneeY), -half},
                         {0.12f, hipY - kneeY, 0.12f}, s.thighShare);
    auto* shinL = place("ShinL", thighL, {0.10f, 0.5f * (kneeY + ankleY), -half},
                        {0.10f, kneeY - ankleY, 0.10f}, s.shinShare);
    auto* footL = place("FootL", root, {0.10f, 0.5f * ankleY, -half}, {0.10f, ankleY, 0.22f}, s.footShare);
    auto* com = scene.CreateObject("COM", &root->transform());
    com->SetLayer(layer);
    com->transform().SetLocalPosition({0.0f, kPelvisHeight, 0.0f});
    auto* mount = scene.CreateObject("WeaponMount", &weaponArm->transform());
    mount->SetLayer(layer);
    mount->transform().SetLocalPosition({0.0f, -0.30f, 0.0f});

    // The pelvis hangs on the world by its rotation only: it may go anywhere, but is turned upright.
    auto* j0 = joint(pelvis, nullptr, glm::vec3(0.0f));
    j0->SetLinearMotion(Motion::Free, Motion::Free, Motion::Free);
    j0->SetAngularMotion(Motion::Free, Motion::Free, Motion::Free);
    j0->SetAngularXDrive(s.pelvisDrive);
    j0->SetAngularYZDrive(s.pelvisDrive);

    auto limited = [&](eng::ConfigurableJoint* j, glm::vec2 x, float yz) {
        j->SetAngularMotion(Motion::Limited, Motion::Limited, Motion::Limited);
        j->SetAngularXLimits(x.x, x.y);
        j->SetAngularYLimit(yz);
        j->SetAngularZLimit(yz);
    };
    auto* j1 = joint(upper, pelvis, {0.0f, -0.31f, 0.0f});
    limited(j1, {-s.upperBodyLimit, s.upperBodyLimit}, s.twistLimit);
    j1->SetAngularXDrive({1000.0f, 0.0f});
    j1->SetAngularYZDrive({300.0f, 100.0f});

    auto* j2 = joint(weaponArm, upper, {0.0f, 0.30f, 0.0f});
    limited(j2, {0.0f, 0.0f}, s.twistLimit);
    j2->SetAngularMotion(Motion::Free, Motion::Limited, Motion::Limited);  // it spins through full turns
    j2->SetAngularXDrive(s.weaponArmDrive);
    j2->SetAngularYZDrive(s.weaponArmDrive);

    auto* j3 = joint(standArm, upper, {0.0f, 0.30f, 0.0f});
    limited(j3, {-s.armLimit, s.armLimit}, s.twistLimit);
    j3->SetAngularYZDrive({150.0f, 0.0f});
    // The upper body and the light arms are flung hardest by a knock: their joints close most of a
    // gap each step.
    for (auto* upperJoint : {j1, j2, j3}) upperJoint->SetLockedGapShare(kArmGapShare);

    const float thighHalf = 0.5f * (hipY - kneeY), shinHalf = 0.5f * (kneeY - ankleY);
    eng::ConfigurableJoint* legJoints[6];
    int k = 0;
    for (auto [thigh, shin, foot] : {std::tuple{thighR, shinR, footR}, std::tuple{thighL, shinL, footL}}) {
        auto* hip = joint(thigh, pelvis, {0.0f, thighHalf, 0.0f});
        limited(hip, s.hipLimits, s.twistLimit);
        auto* knee = joint(shin, thigh, {0.0f, shinHalf, 0.0f});
        limited(knee, s.kneeLimits, 0.0f);
        knee->SetAngularMotion(Motion::Limited, Motion::Locked, Motion::Locked);
        auto* ankle = joint(foot, shin, {0.0f, 0.5f * ankleY, 0.0f});
        limited(ankle, {-s.ankleLimit, s.ankleLimit}, s.twistLimit);
        for (auto* j : {hip, knee}) {
            j->SetAngularXDrive(s.legDrive);
            j->SetAngularYZDrive(s.legDrive);
        }
        ankle->SetAngularXDrive(s.ankleDrive);
        ankle->SetAngularYZDrive(s.ankleDrive);
        legJoints[k++] = hip;
        legJoints[k++] = knee;
        legJoints[k++] = ankle;
    }

    auto* example = root->AddComponent<Example>();
    example->yDownVelocity = s.yDownVelocity;
    example->TimeStep = s.TimeStep;
    example->FallFactor = s.FallFactor;
    example->forceMultiplier = s.forceMultiplier;
    example->speedOfRotateToNormal = s.speedOfRotateToNormal;
    for (eng::GameObject* p :
         {pelvis, upper, weaponArm, standArm, thighR, shinR, footR, thighL, shinL, footL, com})
        example->PlayerParts.emplace_back(p);
    for (eng::ConfigurableJoint* j :
         {j0, j1, j2, j3, legJoints[0], legJoints[1], legJoints[2], legJoints[3], legJoints[4], legJoints[5]})
        example->JointParts.emplace_back(j);

    auto* movement = root->AddComponent<CharacterMovement>();
    movement->SetMoveableRB(pelvis->GetComponent<eng::Rigidbody>());
    return root;
}

}  // namespace ink
