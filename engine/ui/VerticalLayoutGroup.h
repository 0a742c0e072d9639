#pragma once
// VerticalLayoutGroup: children stacked from the top.
#include "engine/ui/LinearLayoutGroup.h"

namespace eng {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    ENG_COMPONENT(VerticalLayoutGroup)
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
};

}  // namespace eng
