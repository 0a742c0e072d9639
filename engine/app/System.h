#pragma once
// A platform service the Engine drives at fixed points of the frame (physics, rendering, audio).
namespace eng {

class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}            // before input is read
    virtual void FixedStep(float dt) {}     // after the components' FixedUpdate
    virtual void Render() {}                // after LateUpdate
    virtual void EndFrame() {}              // after deferred destruction
    virtual void OnPause(bool paused) {}
};

}  // namespace eng
