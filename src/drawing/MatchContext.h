#pragma once
// What the drawing input and the weapons need from the rest of the game, behind one door: the game
// settings, the game state, the haptics request and the hit particles. The game manager, the
// haptics plugin and the effects hand in their answers when they start; until then the authored
// settings assets (or their defaults) stand in, the state reads Menu and feedback does nothing.
// Everything set here is forgotten when the engine shuts down.
#include <functional>
#include <glm/glm.hpp>

#include "src/core/Event.h"
#include "src/game/GameSettings.h"
#include "src/game/GameStates.h"

namespace ink {

// One weapon striking a fighter: where, how hard, and whether it passed the hard-hit force.
struct WeaponHit {
    glm::vec3 point{0.0f};
    float force = 0.0f;
    bool hard = false;
};

class MatchContext {
public:
    // Raised on every weapon hit on a fighter, after the push: the hit's feedback (flash, shake,
    // sparks, sound) hangs on it.
    static Event<const WeaponHit&>& OnWeaponHit();
    static const GameSettings& Settings();
    static GameStates GameState();
    static void Vibrate();
    static void SpawnHitParticle(const glm::vec3& point);

    // A null source goes back to the stand-in.
    static void SetSettingsSource(std::function<const GameSettings*()> source);
    static void SetGameStateSource(std::function<GameStates()> source);
    static void SetVibrate(std::function<void()> vibrate);
    static void SetHitParticle(std::function<void(const glm::vec3&)> spawn);
};

}  // namespace ink
