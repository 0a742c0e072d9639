/*
 * Lays children out in cells of one size. GridSize turns a child count and an inner width into
 * columns and rows; PreferredSize uses it to report a size, and Arrange uses it to place children
 * in offsets right and down from the top-left corner. Both count only what LayoutChildren returns,
 * so an inactive child leaves no gap.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

glm::ivec2 GridLayoutGroup::GridSize(int n, float innerWidth) const {
    if (n <= 0) return {0, 0};
    int cols = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            break;
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            cols = (n + rows - 1) / rows;
            break;
        }
        case Constraint::Flexible:
            // The last cell has no gap after it, so one spacing is added to the width: 320 wide
            // with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 1e-4 keeps an
            // exact fit from rounding down.
            if (cellSize.x + spacing.x > 0.0f)
                cols =
                    std::max(1, int(std::floor((innerWidth + spacing.x) / (cellSize.x + spacing.x) + 1e-4f)));
            break;
    }
    cols = std::min(cols, n);
    return {cols, (n + cols - 1) / cols};
}

float GridLayoutGroup::PreferredSize(int axis) {
    const int n = int(LayoutChildren().size());
    glm::ivec2 g;
    // Asks for a nearly square grid instead of reading the current width: 10 children give 4
    // columns.
    if (axis == 0 && constraint == Constraint::Flexible) {
        const int cols = std::max(1, int(std::ceil(std::sqrt(float(n)))));
        g = {std::min(cols, std::max(n, 1)), 0};
    } else {
        g = GridSize(n, rectTransform().rect().width - padding.horizontal());
    }
    const int count = axis == 0 ? g.x : g.y;
    const float span = count > 0 ? count * cellSize[axis] + (count - 1) * spacing[axis] : 0.0f;
    return span + (axis == 0 ? padding.horizontal() : padding.vertical());
}

void GridLayoutGroup::Arrange(const UiRect& rect) {
    const auto children = LayoutChildren();
    const int n = int(children.size());
    if (n == 0) return;
    const glm::vec2 inner{rect.width - padding.horizontal(), rect.height - padding.vertical()};
    glm::ivec2 g = GridSize(n, inner.x);
    // GridSize can return fewer rows than the constraint: 5 children in 4 rows give 2 columns,
    // hence 3 rows. Filling column by column divides by the row count, so it is set to 4 here.
    if (startAxis == Axis::Vertical && constraint == Constraint::FixedRowCount) {
        const int rows = std::min(std::max(1, constraintCount), n);
        g = {(n + rows - 1) / rows, rows};
    }
    const glm::vec2 block{g.x * cellSize.x + (g.x - 1) * spacing.x, g.y * cellSize.y + (g.y - 1) * spacing.y};
    const glm::vec2 align = AnchorFraction(childAlignment);
    const glm::vec2 origin{padding.left + (inner.x - block.x) * align.x,
                           padding.top + (inner.y - block.y) * (1.0f - align.y)};
    for (int i = 0; i < n; ++i) {
        const int col = startAxis == Axis::Horizontal ? i % g.x : i / g.y;
        const int row = startAxis == Axis::Horizontal ? i / g.x : i % g.y;
        Place(*children[std::size_t(i)], origin + glm::vec2(col, row) * (cellSize + spacing), cellSize);
    }
}

}  // namespace eng
