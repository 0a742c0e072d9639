#pragma once
// What a tween moves: reads its start when the tween begins (after any delay) and applies an eased
// progress factor (0 at the start, 1 at the end; eases may overshoot).
namespace eng {

class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() {}
    virtual void Apply(float eased) = 0;
};

}  // namespace eng
