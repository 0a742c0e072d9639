/*
 * Turns pointer presses and releases into bus events under two separate keys; the pointer data is
 * not passed on.
 */
#include "src/core/ButtonPointerListener.h"

#include "src/core/EventsManager.h"

namespace ink {

void ButtonPointerListener::OnPointerDown(eng::PointerEventData& e) {
    EventsManager::Instance().Send(_downKey, {});
}

void ButtonPointerListener::OnPointerUp(eng::PointerEventData& e) {
    EventsManager::Instance().Send(_upKey, {});
}

}  // namespace ink
