#pragma once

namespace ink {

// What a screen is hidden with.
class ScreenBaseHideInfo {
public:
    virtual ~ScreenBaseHideInfo() = default;
    bool ShouldHideWithAnimation = true;
};

}  // namespace ink
