/*
 * Maps four drag keys from the event bus onto two typed events, one for starts and one for ends,
 * with the side as argument. It keeps no record of what is held, so a repeated start or a stop
 * without a start is passed on as it comes.
 */
#include "src/drawing/InputController.h"

#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"

namespace ink {

namespace {

// Subscribing and unsubscribing walk this same table, which keeps them matched. A new key needs an
// entry here and a branch in OnEvent.
constexpr const char* kDragKeys[] = {EventKeys::GameStartDraggingLeft, EventKeys::GameStopDraggingLeft,
                                     EventKeys::GameStartDraggingRight, EventKeys::GameStopDraggingRight};

}  // namespace

void InputController::OnEnable() {
    if (subscribed_) return;
    for (const char* key : kDragKeys) EventsManager::Instance().Subscribe(key, this, false);
    subscribed_ = true;
}

void InputController::OnDisable() {
    if (!subscribed_) return;
    for (const char* key : kDragKeys) EventsManager::Instance().Unsubscribe(key, this);
    subscribed_ = false;
}

void InputController::OnEvent(const std::string& eventKey, const EventParams&) {
    if (eventKey == EventKeys::GameStartDraggingLeft)
        OnDraggingStart.Invoke(DragType::Left);
    else if (eventKey == EventKeys::GameStopDraggingLeft)
        OnDraggingEnd.Invoke(DragType::Left);
    else if (eventKey == EventKeys::GameStartDraggingRight)
        OnDraggingStart.Invoke(DragType::Right);
    else if (eventKey == EventKeys::GameStopDraggingRight)
        OnDraggingEnd.Invoke(DragType::Right);
}

}  // namespace ink
