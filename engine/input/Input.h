#pragma once
// The pointer (mouse or touch, one finger) and debug keys, as game code reads them.
// Screen positions are in pixels with the origin at the bottom-left corner.
#include <glm/glm.hpp>

#include <deque>
#include <set>

namespace eng {

struct InputState {
    glm::vec2 pointerPosition{0.0f};
    bool pointerHeld = false;
    bool pointerPressed = false;   // went down this frame
    bool pointerReleased = false;  // went up this frame
    std::set<int> keysHeld;
    std::set<int> keysPressed;
    glm::vec2 screenSize{1080.0f, 1920.0f};
};

// Something that fills the input state once per frame: the window, or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(InputState& state, long frame) = 0;
};

class Input {
public:
    static glm::vec2 pointerPosition() { return state().pointerPosition; }
    static bool GetPointer() { return state().pointerHeld; }
    static bool GetPointerDown() { return state().pointerPressed; }
    static bool GetPointerUp() { return state().pointerReleased; }
    static bool GetKey(int key) { return state().keysHeld.count(key) > 0; }
    static bool GetKeyDown(int key) { return state().keysPressed.count(key) > 0; }
    static glm::vec2 screenSize() { return state().screenSize; }

    static const InputState& state();
    static InputState& MutableState();
    static void SetState(InputState* state);
};

// A finger that self-play and tests move: presses, moves and releases in screen pixels, queued and
// seen on the next frames.
class Finger {
public:
    virtual ~Finger() = default;
    virtual void Press(glm::vec2 position) = 0;
    virtual void Move(glm::vec2 position) = 0;
    virtual void Release() = 0;
    virtual bool idle() const = 0;  // nothing queued any more
};

// A scripted finger for tests and headless self-play: queued events are applied on the next frames,
// at most one press and one release per frame so every edge is seen.
class ScriptedInput final : public InputSource, public Finger {
public:
    void Press(glm::vec2 position) override { queue_.push_back({Kind::Press, position, 0}); }
    void Move(glm::vec2 position) override { queue_.push_back({Kind::Move, position, 0}); }
    void Release() override { queue_.push_back({Kind::Release, {}, 0}); }
    void Key(int key) { queue_.push_back({Kind::Key, {}, key}); }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    bool idle() const override { return queue_.empty(); }
    void Poll(InputState& state, long frame) override;

private:
    enum class Kind { Press, Move, Release, Key };
    struct Event {
        Kind kind;
        glm::vec2 position;
        int key;
    };
    std::deque<Event> queue_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
};

}  // namespace eng
