#pragma once
// LayoutItem: overrides what a layout group reads from a child. Sizes below 0 are unset.
#include "engine/ui/UiBehaviour.h"

namespace eng {

class LayoutItem : public UiBehaviour {
public:
    ENG_COMPONENT(LayoutItem)
    UiKind uiKind() const override { return UiKind::LayoutItem; }

    bool ignoreLayout = false;     // the groups leave this child alone and skip it
    float preferredWidth = -1.0f;  // used when the group controls the child's size
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;  // share of spare space (weights), when the group controls size
    float flexibleHeight = -1.0f;
};

}  // namespace eng
