#pragma once
// GridLayoutGroup: children in cells of one size, filled row by row (or column by column).
// Columns: as many as fit the width (Flexible), or a fixed number of columns or rows.
// childAlignment places the whole grid inside the padded rectangle.
#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
public:
    ENG_COMPONENT(GridLayoutGroup)

    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange(const UiRect& rect) override;
    float PreferredSize(int axis) override;

    // Columns and rows for n children in a rectangle of this inner width.
    glm::ivec2 GridSize(int n, float innerWidth) const;
};

}  // namespace eng
