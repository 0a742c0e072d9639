#pragma once
#include <any>
#include <string>
#include <vector>

namespace ink {

// The parameters that travel with an event of the bus.
using EventParams = std::vector<std::any>;

// A subscriber of EventsManager.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void OnEvent(const std::string& eventKey, const EventParams& pars) = 0;
};

}  // namespace ink
