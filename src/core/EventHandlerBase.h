#pragma once
#include "engine/scene/Component.h"
#include "src/core/IEventHandler.h"

namespace ink {

// A component that handles events of the bus; derived classes say how.
class EventHandlerBase : public eng::Component, public IEventHandler {
public:
    void OnEvent(const std::string& eventKey, const EventParams& pars) override = 0;

protected:
    EventHandlerBase() = default;
};

}  // namespace ink
