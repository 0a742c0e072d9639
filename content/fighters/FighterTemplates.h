#pragma once
// The fighter templates built on the ragdoll body: "Prefabs/Fighters/Player",
// "Prefabs/Fighters/Bot" and "Prefabs/Fighters/Boss". Each adds the fighter
// (Character), the collision markers on every body collider, and a body drawn
// in the shared player or bot material of the characters settings.
namespace ink {

void RegisterFighterTemplates();

}  // namespace ink
