#include "content/fighters/RagdollPrefab.h"

#include <array>
#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/fighters/CharacterMovement.h"
#include "src/fighters/RagdollBalance.h"
#include "src/fighters/RagdollParts.h"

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
using P = RagdollPart;

// The upper body and the light arms are flung hardest by a knock: their joints close most of a gap
// each step.
constexpr float kArmGapShare = 0.9f;

// One part of the body: its box in the root's frame (standing at the origin, facing +z), its
// share of the mass, and its joint to the connected part (or to the world).
struct PartDef {
    P part;
    const char* name;
    std::optional<P> parent;  // in the hierarchy; none: directly under the root
    glm::vec3 centre, size;
    float share;
    std::optional<P> connected;  // the joint's other body; none: the world
    glm::vec3 anchor;            // in the part's frame
    Motion linear = Motion::Locked;
    Motion angular[3] = {Motion::Limited, Motion::Limited, Motion::Limited};
    glm::vec2 xLimits{0.0f};
    float yzLimit = 0.0f;
    eng::JointDrive xDrive, yzDrive;
    float gapShare = 0.0f;
};

std::array<PartDef, kRagdollJoints> PartTable(const RagdollSettings& s) {
    const float half = 0.5f * s.stance;
    const float hipY = RagdollPrefab::kPelvisHeight - 0.10f;  // bottom of the pelvis
    const float kneeY = 0.48f, ankleY = 0.08f;
    const float shoulderY = 1.62f;
    const float thighY = 0.5f * (hipY + kneeY), shinY = 0.5f * (kneeY + ankleY);
    const float thighHalf = 0.5f * (hipY - kneeY), shinHalf = 0.5f * (kneeY - ankleY);
    const glm::vec2 upper{-s.upperBodyLimit, s.upperBodyLimit}, arm{-s.armLimit, s.armLimit};
    const glm::vec2 ankle{-s.ankleLimit, s.ankleLimit};
    const float t = s.twistLimit;
    const Motion F = Motion::Free, L = Motion::Limited, X = Motion::Locked;
    const float pelvisY = RagdollPrefab::kPelvisHeight, armY = shoulderY - 0.30f;
    const glm::vec3 armSize{0.08f, 0.60f, 0.08f}, armAnchor{0.0f, 0.30f, 0.0f};
    const eng::JointDrive& leg = s.legDrive;
    // Rows: part, name, parent, centre, size, share;
    //       connected, anchor, linear, angular X/Y/Z, X limits, Y and Z limit, X drive, YZ drive, gap share.
    // clang-format off
    return {{
        // The pelvis hangs on the world by its rotation only: it may go anywhere, but is turned upright.
        {P::Pelvis, "Pelvis", {}, {0.0f, pelvisY, 0.0f}, {0.30f, 0.20f, 0.18f}, s.pelvisShare,
         {}, glm::vec3(0.0f), F, {F, F, F}, {0.0f, 0.0f}, 0.0f, s.pelvisDrive, s.pelvisDrive},
        {P::UpperBody, "UpperBody", P::Pelvis, {0.0f, 1.43f, 0.0f}, {0.32f, 0.62f, 0.20f}, s.upperBodyShare,
         P::Pelvis, {0.0f, -0.31f, 0.0f}, X, {L, L, L}, upper, t, {1000.0f, 0.0f}, {300.0f, 100.0f},
         kArmGapShare},
        // The weapon arm spins through full turns about its shoulder.
        {P::WeaponArm, "WeaponArm", P::UpperBody, {-0.22f, armY, 0.0f}, armSize, s.armShare,
         P::UpperBody, armAnchor, X, {F, L, L}, {0.0f, 0.0f}, t, s.weaponArmDrive, s.weaponArmDrive,
         kArmGapShare},
        {P::StandUpArm, "StandUpArm", P::UpperBody, {0.22f, armY, 0.0f}, armSize, s.armShare,
         P::UpperBody, armAnchor, X, {L, L, L}, arm, t, {}, {150.0f, 0.0f}, kArmGapShare},
        {P::ThighR, "ThighR", P::Pelvis, {-0.10f, thighY, half}, {0.12f, hipY - kneeY, 0.12f}, s.thighShare,
         P::Pelvis, {0.0f, thighHalf, 0.0f}, X, {L, L, L}, s.hipLimits, t, leg, leg},
        {P::ShinR, "ShinR", P::ThighR, {-0.10f, shinY, half}, {0.10f, kneeY - ankleY, 0.10f}, s.shinShare,
         P::ThighR, {0.0f, shinHalf, 0.0f}, X, {L, X, X}, s.kneeLimits, 0.0f, leg, leg},
        // The feet hang directly under the root: the walking tests read their local z.
        {P::FootR, "FootR", {}, {-0.10f, 0.5f * ankleY, half}, {0.10f, ankleY, 0.22f}, s.footShare,
         P::ShinR, {0.0f, 0.5f * ankleY, 0.0f}, X, {L, L, L}, ankle, t, s.ankleDrive, s.ankleDrive},
        {P::ThighL, "ThighL", P::Pelvis, {0.10f, thighY, -half}, {0.12f, hipY - kneeY, 0.12f}, s.thighShare,
         P::Pelvis, {0.0f, thighHalf, 0.0f}, X, {L, L, L}, s.hipLimits, t, leg, leg},
        {P::ShinL, "ShinL", P::ThighL, {0.10f, shinY, -half}, {0.10f, kneeY - ankleY, 0.10f}, s.shinShare,
         P::ThighL, {0.0f, shinHalf, 0.0f}, X, {L, X, X}, s.kneeLimits, 0.0f, leg, leg},
        {P::FootL, "FootL", {}, {0.10f, 0.5f * ankleY, -half}, {0.10f, ankleY, 0.22f}, s.footShare,
         P::ShinL, {0.0f, 0.5f * ankleY, 0.0f}, X, {L, L, L}, ankle, t, s.ankleDrive, s.ankleDrive},
    }};
    // clang-format on
}

using Parts = std::array<eng::GameObject*, kRagdollParts>;
using Joints = std::array<eng::ConfigurableJoint*, kRagdollJoints>;

eng::GameObject*& PartOf(Parts& parts, P part) {
    return parts[static_cast<std::size_t>(Index(part))];
}

// The bodies, each placed in the root's frame but parented as the table says, and the marker and
// the weapon mount, which have no body.
Parts MakeParts(eng::Scene& scene, eng::GameObject* root, const std::array<PartDef, kRagdollJoints>& table,
                const RagdollSettings& s, int layer) {
    Parts parts{};
    for (const PartDef& d : table) {
        eng::GameObject* under = d.parent ? PartOf(parts, *d.parent) : root;
        auto* go = scene.CreateObject(d.name, &under->transform());
        go->SetLayer(layer);
        go->transform().SetLocalPosition(
            under->transform().InverseTransformPoint(root->transform().TransformPoint(d.centre)));
        go->transform().SetLocalRotation(glm::inverse(under->transform().rotation()) *
                                         root->transform().rotation());
        go->AddComponent<eng::Rigidbody>()->SetMass(s.totalMass * d.share);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize(d.size);
        box->SetFriction(s.friction);
        PartOf(parts, d.part) = go;
    }
    auto* com = scene.CreateObject("COM", &root->transform());
    com->SetLayer(layer);
    com->transform().SetLocalPosition({0.0f, RagdollPrefab::kPelvisHeight, 0.0f});
    PartOf(parts, P::Com) = com;
    auto* mount = scene.CreateObject("WeaponMount", &PartOf(parts, P::WeaponArm)->transform());
    mount->SetLayer(layer);
    mount->transform().SetLocalPosition({0.0f, -0.30f, 0.0f});
    return parts;
}

Joints MakeJoints(Parts& parts, const std::array<PartDef, kRagdollJoints>& table, const RagdollSettings& s) {
    Joints joints{};
    for (const PartDef& d : table) {
        auto* j = PartOf(parts, d.part)->AddComponent<eng::ConfigurableJoint>();
        eng::GameObject* connected = d.connected ? PartOf(parts, *d.connected) : nullptr;
        j->SetConnectedBody(connected ? connected->GetComponent<eng::Rigidbody>() : nullptr);
        j->SetAnchor(d.anchor);
        j->SetAxis({1.0f, 0.0f, 0.0f});  // along the body's +X: a positive X target flexes a hip
        j->SetSecondaryAxis({0.0f, 1.0f, 0.0f});
        if (connected) j->SetProjectionDistance(s.projectionDistance);
        j->SetLinearMotion(d.linear, d.linear, d.linear);
        j->SetAngularMotion(d.angular[0], d.angular[1], d.angular[2]);
        j->SetAngularXLimits(d.xLimits.x, d.xLimits.y);
        j->SetAngularYLimit(d.yzLimit);
        j->SetAngularZLimit(d.yzLimit);
        j->SetAngularXDrive(d.xDrive);
        j->SetAngularYZDrive(d.yzDrive);
        if (d.gapShare > 0.0f) j->SetLockedGapShare(d.gapShare);
        joints[static_cast<std::size_t>(Index(d.part))] = j;
    }
    return joints;
}
}  // namespace

eng::GameObject* RagdollPrefab::Build(eng::Scene& scene, eng::Transform* parent, const RagdollSettings& s,
                                      int layer) {
    eng::Scene::BuildScope scope(scene);
    auto* root = scene.CreateObject("Ragdoll", parent);
    root->SetLayer(layer);
    // Every body first, then every joint, each in the table's order (which is the parts' order).
    const std::array<PartDef, kRagdollJoints> table = PartTable(s);
    Parts parts = MakeParts(scene, root, table, s, layer);
    const Joints joints = MakeJoints(parts, table, s);

    auto* example = root->AddComponent<RagdollBalance>();
    example->yDownVelocity = s.yDownVelocity;
    example->TimeStep = s.TimeStep;
    example->FallFactor = s.FallFactor;
    example->forceMultiplier = s.forceMultiplier;
    example->speedOfRotateToNormal = s.speedOfRotateToNormal;
    for (eng::GameObject* p : parts) example->PlayerParts.emplace_back(p);
    for (eng::ConfigurableJoint* j : joints) example->JointParts.emplace_back(j);

    auto* movement = root->AddComponent<CharacterMovement>();
    movement->SetMoveableRB(PartOf(parts, P::Pelvis)->GetComponent<eng::Rigidbody>());
    return root;
}

}  // namespace ink
