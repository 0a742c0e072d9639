/*
 * Applies an active flag to each list in turn, enabledObjects first, so an object in both lists
 * ends with the value meant for disabledObjects.
 */
#include "src/core/ObjectsSwitcher.h"

namespace ink {

namespace {
void SetAll(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (eng::GameObject* object = o.Get()) object->SetActive(active);
}
}  // namespace

void ObjectsSwitcher::SwitchActivity(bool isEnabled) const {
    SetAll(enabledObjects, isEnabled);
    SetAll(disabledObjects, !isEnabled);
}

void ObjectsSwitcher::SwitchFullActivity(bool isEnabled) const {
    SetAll(enabledObjects, isEnabled);
    SetAll(disabledObjects, isEnabled);
}

}  // namespace ink
