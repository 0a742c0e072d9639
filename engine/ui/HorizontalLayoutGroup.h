#pragma once
// HorizontalLayoutGroup: children side by side from the left.
#include "engine/ui/LinearLayoutGroup.h"

namespace eng {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    ENG_COMPONENT(HorizontalLayoutGroup)
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
};

}  // namespace eng
