#pragma once
// A row or a column of children with spacing between them.
//   controlChildWidth/Height: the group sets the children's size from their preferred size (a
//     LayoutItem's, a text's natural size, a nested group's), else they keep their own;
//   expandChildWidth/Height: spare space goes to the children (as size when controlled, as
//     room around them otherwise); across the row, a controlled child then fills the row.
// childAlignment places the whole run and each child across it when there is spare space.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool expandChildWidth = false;
    bool expandChildHeight = false;
    bool reverseArrangement = false;

    void Arrange(const UiRect& rect) override;
    float PreferredSize(int axis) override;

protected:
    explicit LinearLayoutGroup(int axis) : axis_(axis) {}
    LinearLayoutGroup(const LinearLayoutGroup&) = default;

private:
    bool controls(int a) const { return a == 0 ? controlChildWidth : controlChildHeight; }
    bool expands(int a) const { return a == 0 ? expandChildWidth : expandChildHeight; }
    float ChildSize(RectTransform& child, int a, glm::vec2 parentSize) const;

    int axis_;  // 0: a row, 1: a column
};

}  // namespace eng
