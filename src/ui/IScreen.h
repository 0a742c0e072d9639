#pragma once
#include <memory>

#include "src/ui/ScreenBaseHideInfo.h"
#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

// Every screen. A null info means no animation.
class IScreen {
public:
    virtual ~IScreen() = default;
    virtual void Initialize(std::shared_ptr<ScreenBaseShowInfo> data) = 0;
    virtual void Show() = 0;
    virtual void Hide(std::shared_ptr<ScreenBaseHideInfo> data) = 0;
};

}  // namespace ink
