#pragma once
// The ragdoll demo: one fighter stands for 3 s, walks forward for 3 s, walks back for 3 s, takes a
// hard hit while it is driven (as in a match), then is left to its balance alone and pushed again,
// so it falls and gets up. Once per simulated second it prints the pelvis height and what the
// balance read during that second.
#include <cstdio>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace ink {

// The platform, the fighter and the script that runs it, in the given scene; lines go to out.
eng::GameObject* BuildRagdollDemo(eng::Scene& scene, std::FILE* out = stdout);
// Runs the demo headless on the running engine (15 simulated seconds); returns the exit code.
int RunRagdollDemo();

}  // namespace ink
