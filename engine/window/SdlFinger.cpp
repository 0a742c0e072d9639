/*
 * Replays queued finger steps as SDL mouse events. Each Poll takes at most one step, Post converts
 * it and pushes it into SDL's queue, and the wrapped SdlInputSource then reads it back in the same
 * call, so steps reach the InputState by the path ordinary mouse input takes.
 */
#include "engine/window/SdlFinger.h"

#include <SDL2/SDL.h>

#include "engine/log/Log.h"
#include "engine/window/Window.h"

namespace eng {

SdlFinger::SdlFinger(const Window& window) : window_(window), events_(window) {
    events_.AcceptOnlySelfPlayMouse();
}

void SdlFinger::Post(const Step& step) {
    // Screen pixels (origin bottom-left) to window points (origin top-left), as SDL reports a mouse.
    const glm::vec2 points = glm::vec2(window_.size());
    const glm::vec2 pixels = glm::vec2(window_.drawableSize());
    // The inverse of SdlInputSource::ToPixels. With 540x960 points over 1080x1920 pixels the scale
    // is 0.5, so pixel (100, 1900) becomes point (50, 10).
    const glm::vec2 scale = points / pixels;
    const int x = static_cast<int>(step.position.x * scale.x + 0.5f);
    const int y = static_cast<int>((pixels.y - step.position.y) * scale.y + 0.5f);
    SDL_Event e{};
    if (step.kind == Kind::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_.handle());
        e.motion.which = SdlInputSource::kSelfPlayMouse;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = step.kind == Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_.handle());
        e.button.which = SdlInputSource::kSelfPlayMouse;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = step.kind == Kind::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    if (SDL_PushEvent(&e) < 0) Log::Error("self-play's mouse event was not posted: {}", SDL_GetError());
}

void SdlFinger::Poll(InputState& state, long frame) {
    if (!queue_.empty()) {
        // Copied because the step is removed from the queue and a release, queued without a
        // position, is given the last one.
        Step step = queue_.front();
        queue_.pop_front();
        if (step.kind == Kind::Release)
            step.position = last_;
        else
            last_ = step.position;
        Post(step);
    }
    // Runs after Post so the new event counts in this frame, and also with nothing queued, so that
    // window and quit events are still handled.
    events_.Poll(state, frame);
}

}  // namespace eng
