#pragma once

namespace ink {

// What a screen is shown with. A screen's own data travels in a subclass (held by shared_ptr and
// read back with ScreenBase::ShowDataAs<T>()).
class ScreenBaseShowInfo {
public:
    virtual ~ScreenBaseShowInfo() = default;
    bool ShouldShowWithAnimation = true;
};

}  // namespace ink
