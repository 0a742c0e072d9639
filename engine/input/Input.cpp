/*
 * Keeps the input state that game code reads, and plays queued finger and key events into such a
 * state one frame at a time. Reads go to the state installed with SetState, or to the built-in one
 * while none is installed; MutableState gives the built-in one in either case.
 */
#include "engine/input/Input.h"

namespace eng {

namespace {
InputState& Owned() {
    static InputState s;
    return s;
}
InputState*& Active() {
    static InputState* s = nullptr;
    return s;
}
}  // namespace

const InputState& Input::state() { return Active() ? *Active() : Owned(); }
InputState& Input::MutableState() { return Owned(); }
void Input::SetState(InputState* state) {
    Active() = state;
    // Going back to the built-in state also resets it, so no held pointer or key is left over from
    // earlier use.
    if (!state) Owned() = InputState{};
}

void ScriptedInput::Poll(InputState& state, long) {
    state.pointerPressed = false;
    state.pointerReleased = false;
    state.keysPressed.clear();
    // Held keys are cleared too, so a scripted key lasts one poll.
    state.keysHeld.clear();
    state.screenSize = screenSize_;
    bool pressed = false, released = false;
    while (!queue_.empty()) {
        // A copy, because pop_front destroys the element before the switch reads it.
        const Event e = queue_.front();
        // An event that must wait stays at the front of the queue. With press, release, press
        // queued, the first poll takes two events and the next poll takes the second press.
        if (e.kind == Kind::Press && (pressed || released)) break;
        if (e.kind == Kind::Release && released) break;
        queue_.pop_front();
        switch (e.kind) {
            case Kind::Press:
                state.pointerPosition = e.position;
                state.pointerHeld = state.pointerPressed = pressed = true;
                break;
            case Kind::Move: state.pointerPosition = e.position; break;
            case Kind::Release:
                state.pointerHeld = false;
                state.pointerReleased = released = true;
                break;
            case Kind::Key:
                state.keysHeld.insert(e.key);
                state.keysPressed.insert(e.key);
                break;
        }
        if (e.kind == Kind::Move) break;  // one move a frame, so drags have a path
    }
}

}  // namespace eng
