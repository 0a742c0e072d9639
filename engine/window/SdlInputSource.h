#pragma once
// Input from SDL: the mouse and the first finger on a touch screen act as the one pointer, in
// window pixels with the origin at the bottom-left. Window events drive the engine's pause
// (focus lost or minimised: paused; back: resumed) and a close request quits.
#include <deque>
#include <glm/glm.hpp>
#include <set>

#include "engine/input/Input.h"

union SDL_Event;

namespace eng {

class Window;

class SdlInputSource final : public InputSource {
public:
    explicit SdlInputSource(const Window& window);
    void Poll(InputState& state, long frame) override;
    // Reads every waiting SDL event (Poll does this too; the paused loop calls it alone).
    void PumpEvents();
    // Applies one SDL event; public so tests can feed made-up events.
    void HandleEvent(const SDL_Event& event);
    bool paused() const { return minimised_ || !focused_; }
    // Self-play's own mouse: only mouse events of this device count (the user's mouse and touches
    // would fight it), and the window's focus does not pause the game.
    static constexpr unsigned kSelfPlayMouse = 0x5E1F;
    void AcceptOnlySelfPlayMouse() { selfPlayOnly_ = true; }

private:
    enum class Kind { Press, Move, Release };
    struct PointerEvent {
        Kind kind;
        glm::vec2 position;
    };
    glm::vec2 ToPixels(float x, float y) const;  // window points, origin top-left
    void UpdatePause();

    const Window& window_;
    std::deque<PointerEvent> queue_;
    std::set<int> keysHeld_;
    std::set<int> keysPressed_;
    long long finger_ = -1;  // the finger acting as the pointer, -1 when none
    bool mouseDown_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool selfPlayOnly_ = false;
};

}  // namespace eng
