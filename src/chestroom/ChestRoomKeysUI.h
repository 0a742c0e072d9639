#pragma once
// The chest room's row of keys: bright for the keys left in the stage, dimmed for those spent.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace ink {

class ChestRoomKeysUI : public eng::Component {
public:
    ENG_COMPONENT(ChestRoomKeysUI)

    static constexpr float kSpentAlpha = 0.5f;

    ChestRoomKeysUI() = default;

    std::vector<eng::Ref<eng::CanvasGroup>> keysGroups;  // one per key icon, at least 3

    void SetKeysCount(int count);
};

}  // namespace ink
