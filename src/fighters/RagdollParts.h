#pragma once
// The fighter body's parts, in the order RagdollBalance::PlayerParts holds them. JointParts holds the
// joint of each part 0..9 in the same order; the centre-of-mass marker has none.
namespace ink {

enum class RagdollPart : int {
    Pelvis,      // the main body, jointed to the world
    UpperBody,   // chest and head
    WeaponArm,   // right arm, spins through full turns
    StandUpArm,  // left arm, pushes a fallen body up
    ThighR,
    ShinR,
    FootR,
    ThighL,
    ShinL,
    FootL,
    Com,  // the centre-of-mass marker, moved there every frame
};

constexpr int kRagdollParts = 11;
constexpr int kRagdollJoints = 10;  // every part but the marker

constexpr int Index(RagdollPart part) {
    return static_cast<int>(part);
}

}  // namespace ink
