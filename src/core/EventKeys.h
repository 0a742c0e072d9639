#pragma once

namespace ink {

// The event keys the game's code subscribes to; authored senders carry the same texts.
struct EventKeys {
    static constexpr const char* GameStartDrawing = "Game/StartDrawing";
    static constexpr const char* GameStopDrawing = "Game/StopDrawing";
    static constexpr const char* GameStartDraggingRight = "Game/GameStartDraggingRight";
    static constexpr const char* GameStopDraggingRight = "Game/GameStopDraggingRight";
    static constexpr const char* GameStartDraggingLeft = "Game/GameStartDraggingLeft";
    static constexpr const char* GameStopDraggingLeft = "Game/GameStopDraggingLeft";
};

}  // namespace ink
