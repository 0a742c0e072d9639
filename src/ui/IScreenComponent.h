#pragma once
#include <memory>

#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

// A component under a screen that follows the screen's life. Put it next to eng::Component in the
// bases of a component class; the screen finds it on its object and active descendants at Create.
class IScreenComponent {
public:
    virtual ~IScreenComponent() = default;
    virtual void Create() = 0;
    virtual void Show() = 0;
    virtual void Initialize(std::shared_ptr<ScreenBaseShowInfo> info) = 0;
    virtual void Hide() = 0;
};

}  // namespace ink
