#pragma once
// The fighter body: eleven parts, ten driven joints and the balance component, facing +z with its
// root on the ground. Registered as "Prefabs/Ragdoll"; values come from "Data/RagdollSettings".
//
//   Ragdoll (root: RagdollBalance, CharacterMovement)
//     Pelvis        [0]  joint to the world: pitch, yaw and roll driven, free to move
//       UpperBody   [1]  chest and head, jointed to the pelvis
//         WeaponArm [2]  right arm, turns freely about its shoulder; WeaponMount at the hand
//         StandUpArm [3] left arm
//       ThighR [4] > ShinR [5]      ThighL [7] > ShinL [8]
//     FootR [6]  FootL [9]   (directly under the root: the walking tests read their local z)
//     COM [10]               (moved to the centre of mass every frame)
//
// The parts are rows of one table (RagdollPrefab.cpp), addressed by RagdollPart
// (src/fighters/RagdollParts.h).
// Part positions: local to the parent, so the balance rules read the feet and the marker along the
// fighter's own axis, and the upper body against the pelvis (fallen = pelvis low).
#include <string>

#include "content/fighters/RagdollSettings.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
}  // namespace eng

namespace ink {

class RagdollPrefab {
public:
    static constexpr const char* kPath = "Prefabs/Ragdoll";

    // Registers the builder under kPath (once is enough; again is harmless).
    static void Register();
    // Builds a body under parent, every part on the given physics layer.
    static eng::GameObject* Build(eng::Scene& scene, eng::Transform* parent, const RagdollSettings& settings,
                                  int layer = 0);

    // Where the parts' bodies sit when the root stands at the origin (metres).
    static constexpr float kPelvisHeight = 1.02f;
};

}  // namespace ink
