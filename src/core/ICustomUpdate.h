#pragma once

namespace ink {

// An object that is not a scene component but wants a call every frame from CustomUpdater.
class ICustomUpdate {
public:
    virtual ~ICustomUpdate() = default;
    // deltaTime: seconds of the clock that drives the list the object is on.
    virtual void CustomUpdate(float deltaTime) = 0;
};

}  // namespace ink
