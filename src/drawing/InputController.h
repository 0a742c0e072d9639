#pragma once
#include <string>

#include "src/core/Event.h"
#include "src/core/IEventHandler.h"
#include "src/core/SingletonComponent.h"
#include "src/drawing/DragType.h"
#include "engine/scene/Fresh.h"

namespace ink {

// Turns the press and release keys of the two movement areas into typed drag events for the
// fighter's movement. Which touch is a drag is decided by the screen layout, not here.
class InputController : public SingletonComponent<InputController>, public IEventHandler {
public:
    ENG_COMPONENT(InputController)

    InputController() = default;

    Event<DragType> OnDraggingEnd;
    Event<DragType> OnDraggingStart;

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const std::string& eventKey, const EventParams& pars) override;

private:
    eng::Fresh<bool> subscribed_{false};
};

}  // namespace ink
