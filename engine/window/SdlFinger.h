#pragma once
// Self-play's finger in a window: its presses, moves and releases become SDL mouse events of their own
// device, posted to the window's event queue, so they travel the same road as a player's mouse
// (SDL -> SdlInputSource -> the UI's pointer routing). One event is posted a frame, so a stroke keeps
// its path and a tap its press and release frames.
#include <deque>
#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/window/SdlInputSource.h"

namespace eng {

class Window;

class SdlFinger final : public InputSource, public Finger {
public:
    explicit SdlFinger(const Window& window);

    void Press(glm::vec2 position) override { queue_.push_back({Kind::Press, position}); }
    void Move(glm::vec2 position) override { queue_.push_back({Kind::Move, position}); }
    void Release() override { queue_.push_back({Kind::Release, {}}); }
    bool idle() const override { return queue_.empty(); }
    void Poll(InputState& state, long frame) override;

private:
    enum class Kind { Press, Move, Release };
    struct Step {
        Kind kind;
        glm::vec2 position;
    };
    void Post(const Step& step);

    const Window& window_;
    SdlInputSource events_;
    std::deque<Step> queue_;
    glm::vec2 last_{0.0f};  // where the finger is; a release lets go there
};

}  // namespace eng
