#pragma once
// AutoDrawer: self-play's drawing hand. Once the current level's drawer is switched on, the game
// canvas listens for the finished stroke and the match waits for its first drawing (or counts down
// to the fight), it presses on the drawing
// panel, traces the level's weapon template with a wobbly hand while holding the press, and lets
// go: the stroke is scored and armed like a player's. One stroke per level.
//
// It moves the pointer through the scripted input when the engine has one (headless), else by
// writing the pointer state each frame; the panel's press and release reach the drawer as the
// bus keys the panel would send.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Drawer;
class Level;

class AutoDrawer : public eng::Component {
public:
    ENG_COMPONENT(AutoDrawer)

    AutoDrawer() = default;

    // Real seconds the hand waits once a level is ready for a drawing (a tap may come first).
    float graceSeconds = 0.3f;
    // Added to the hand's sway and shake, as shares of the size: a newcomer's unsteady hand.
    float extraShake = 0.0f;

    int strokes() const { return strokes_; }
    bool tracing() const { return !path_.empty(); }

    void Update() override;

private:
    void Begin(Level& level, Drawer& drawer);
    void Step();
    void Finish();

    eng::Fresh<eng::Ref<Level>> tracedFor_;
    eng::Fresh<std::vector<glm::vec2>> path_;
    eng::Fresh<std::size_t> next_{0};
    eng::Fresh<bool> scripted_{false};
    eng::Fresh<float> waited_{0.0f};
    eng::Fresh<int> strokes_{0};
};

}  // namespace ink
