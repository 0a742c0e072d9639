/*
 * Reduces SDL's mouse, touch, keyboard and window events to per-frame input. HandleEvent
 * translates each event, queueing pointer steps and updating the key sets and window flags; Poll
 * first drains SDL and then moves as many queued steps into the InputState as one frame may show.
 * The mouse and one finger share the pointer, and whichever is down first keeps the other from
 * pressing until it lifts.
 */
#include "engine/window/SdlInputSource.h"

#include <SDL2/SDL.h>

#include "engine/app/Engine.h"
#include "engine/window/Window.h"

namespace eng {

SdlInputSource::SdlInputSource(const Window& window) : window_(window) {
    // Touches already arrive as finger events; mouse events made from them are skipped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Scales points to pixels and flips y: with 540x960 points over 1080x1920 pixels, (50, 10) becomes
// (100, 1900). Window reports sizes of at least 1, so the division holds even for a collapsed
// window.
glm::vec2 SdlInputSource::ToPixels(float x, float y) const {
    const glm::vec2 points = glm::vec2(window_.size());
    const glm::vec2 pixels = glm::vec2(window_.drawableSize());
    const glm::vec2 scale = pixels / points;
    return {x * scale.x, pixels.y - y * scale.y};
}

void SdlInputSource::UpdatePause() {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Get();
    // Read before SetPaused, since the change from paused to running is what decides whether the
    // queued steps are thrown away.
    const bool wasPaused = engine.paused();
    engine.SetPaused(paused());
    // A click that brings the window back is not a tap in the game.
    if (wasPaused && !paused()) queue_.clear();
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (Engine::Exists()) {
                Engine::Get().Quit();
                Engine::Get().RequestQuit();
            }
            break;
        case SDL_WINDOWEVENT:
            // Only this window's state pauses the game, not that of one dropped while starting.
            if (selfPlayOnly_ || e.window.windowID != SDL_GetWindowID(window_.handle())) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                // Kept apart from focus because either one pauses: a window that is restored but
                // not yet focused stays paused until the focus arrives.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                default:
                    // Other window events, such as moves, leave without touching the engine's
                    // pause state.
                    return;
            }
            UpdatePause();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (selfPlayOnly_ && e.button.which != kSelfPlayMouse) break;
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0)
                break;
            // Remembered so that a touch cannot start while the button is down, and so that only a
            // release whose press was accepted gets through.
            mouseDown_ = true;
            queue_.push_back(
                {Kind::Press, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEBUTTONUP:
            if (selfPlayOnly_ && e.button.which != kSelfPlayMouse) break;
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            // A Release step carries no position that Poll uses, so a Move to the lift point goes
            // in front of it.
            queue_.push_back(
                {Kind::Move, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            queue_.push_back({Kind::Release, {}});
            break;
        case SDL_MOUSEMOTION:
            if (selfPlayOnly_ && e.motion.which != kSelfPlayMouse) break;
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            // Moves are queued with no button held as well, so the pointer position follows a
            // hovering mouse.
            queue_.push_back(
                {Kind::Move, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (selfPlayOnly_) break;
            // SDL gives touch positions as fractions of the window, so they become points first
            // and then pixels: 0.5 across 540 points is 270, or pixel 540 at double density.
            const glm::vec2 points = glm::vec2(window_.size());
            const glm::vec2 p = ToPixels(e.tfinger.x * points.x, e.tfinger.y * points.y);
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ >= 0 || mouseDown_) break;  // one finger is the pointer; others are ignored
                finger_ = id;
                queue_.push_back({Kind::Press, p});
            } else if (id == finger_) {
                // Lifting the finger also queues this move, so the release happens where the
                // finger left the screen.
                queue_.push_back({Kind::Move, p});
                if (e.type == SDL_FINGERUP) {
                    queue_.push_back({Kind::Release, {}});
                    finger_ = -1;
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is ignored; a key held down counts as pressed once.
            if (!e.key.repeat) {
                keysHeld_.insert(e.key.keysym.sym);
                keysPressed_.insert(e.key.keysym.sym);
            }
            break;
        case SDL_KEYUP:
            // Only the held set is changed. A key tapped between two polls therefore still shows
            // up in keysPressed for one frame, though it is no longer held.
            keysHeld_.erase(e.key.keysym.sym);
            break;
        default:
            break;
    }
}

void SdlInputSource::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlInputSource::Poll(InputState& state, long) {
    PumpEvents();
    // The pressed and released flags last one frame, but pointerHeld is left as it was until a
    // Press or Release changes it, so the caller has to pass the same state each frame.
    state.pointerPressed = false;
    state.pointerReleased = false;
    state.keysHeld = keysHeld_;
    // Hands over the keys pressed since the last Poll; the swap brings back the older set, which
    // is cleared so that no press is reported twice.
    state.keysPressed.swap(keysPressed_);
    keysPressed_.clear();
    state.screenSize = glm::vec2(window_.drawableSize());
    // A press and a release never share a frame, so even the quickest tap is held for one frame.
    bool pressed = false, released = false;
    while (!queue_.empty()) {
        const PointerEvent ev = queue_.front();
        // Steps that do not fit stay queued for the next frame. Press, Move, Release, Press takes
        // three: the first gets the press and the move, the second the release, the third the new
        // press. Moves never stop the loop, so only the last position among them is kept.
        if (ev.kind == Kind::Press && (pressed || released)) break;
        if (ev.kind == Kind::Release && (pressed || released)) break;
        queue_.pop_front();
        switch (ev.kind) {
            case Kind::Press:
                state.pointerPosition = ev.position;
                state.pointerHeld = state.pointerPressed = pressed = true;
                break;
            case Kind::Move:
                state.pointerPosition = ev.position;
                break;
            case Kind::Release:
                state.pointerHeld = false;
                state.pointerReleased = released = true;
                break;
        }
    }
}

}  // namespace eng
