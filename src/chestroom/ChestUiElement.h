#pragma once
#include "engine/scene/Component.h"

namespace ink {

// Marks the root of a chest model, the look the chest screen clones under its spawn point.
class ChestUiElement : public eng::Component {
public:
    ENG_COMPONENT(ChestUiElement)
    ChestUiElement() = default;
};

}  // namespace ink
