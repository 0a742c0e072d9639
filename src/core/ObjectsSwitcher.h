#pragma once
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace ink {

// Two groups of objects switched in opposition (embedded in screens). Missing objects are skipped.
struct ObjectsSwitcher {
    std::vector<eng::Ref<eng::GameObject>> enabledObjects;
    std::vector<eng::Ref<eng::GameObject>> disabledObjects;

    // enabledObjects active = isEnabled, disabledObjects active = !isEnabled.
    void SwitchActivity(bool isEnabled) const;
    // Both groups active = isEnabled.
    void SwitchFullActivity(bool isEnabled) const;
};

}  // namespace ink
