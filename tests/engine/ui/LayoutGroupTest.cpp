/*
 * Checks where row, column and grid groups put their children, and how nested groups and size
 * fitters take their size from their contents. Most tests build a panel, set the group's fields
 * directly, call LayoutRebuilder::ForceRebuild and compare each child with an expected slot.
 * Fields changed between cases need another rebuild before anything is read. The last test runs a
 * frame instead, to show that layout also happens without being forced.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

using eng::Alignment;
using eng::RectTransform;

// A child's rectangle as (left, top) offsets from its parent's top-left corner, and its size.
struct Slot {
    float left, top, width, height;
};
// Rectangles are relative to their own pivot with y pointing up, so the child's local position is
// added first and the top offset is the parent's top edge minus the child's. With a parent
// spanning y from -500 to 500, a child whose top edge is at 490 gets top = 10. Scale and rotation
// are not taken into account, and the child must have a parent rectangle.
Slot SlotOf(RectTransform& child) {
    const eng::UiRect parent = child.parentRect()->rect();
    const eng::UiRect r = child.rect();
    const glm::vec3 p = child.transform().localPosition();
    return {p.x + r.x - parent.x, (parent.y + parent.height) - (p.y + r.y + r.height), r.width, r.height};
}
// The label in what is printed on failure, which tells apart cases that share these four checks.
void ExpectSlot(RectTransform& child, Slot want, const std::string& what) {
    const Slot s = SlotOf(child);
    EXPECT_NEAR(s.left, want.left, 1e-3f) << what;
    EXPECT_NEAR(s.top, want.top, 1e-3f) << what;
    EXPECT_NEAR(s.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(s.height, want.height, 1e-3f) << what;
}

class Layouts : public UiTest {
protected:
    RectTransform& Panel(glm::vec2 size) {
        auto& p = Child(*MakeCanvas(), "Panel");
        p.Place({0.5f, 0.5f}, {0, 0}, size);
        return p;
    }
    // Gives the child a size of its own, which a group keeps as long as it does not control that
    // dimension.
    RectTransform& Sized(RectTransform& parent, const std::string& name, glm::vec2 size) {
        auto& c = Child(parent, name);
        c.SetSizeDelta(size);
        return c;
    }
};

TEST_F(Layouts, ARowPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto& panel = Panel({1000, 200});
    auto* row = panel.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: the LowerRight case ends at 1000 - 30 = 970 across
    // and 200 - 40 = 160 down.
    row->padding = {20, 30, 10, 40};
    row->spacing = 15;
    RectTransform* kids[] = {&Sized(panel, "A", {100, 50}), &Sized(panel, "B", {200, 60}),
                             &Sized(panel, "C", {50, 80})};
    // Inner area 950 × 150; the run is 380 long, leaving 570.
    struct Case {
        // Lefts follow from the spare 570: centred, the run starts at 20 + 285 = 305, and the next
        // child at 305 + 100 + 15 = 420. Tops are worked out for each child alone: A, 50 high in
        // the 150 available, is centred at 10 + 50 = 60.
        Alignment align;
        float lefts[3], tops[3];
    } cases[] = {
        {Alignment::UpperLeft, {20, 135, 350}, {10, 10, 10}},
        {Alignment::MiddleCenter, {305, 420, 635}, {60, 55, 45}},
        {Alignment::LowerRight, {590, 705, 920}, {110, 100, 80}},
    };
    for (const auto& c : cases) {
        row->childAlignment = c.align;
        eng::LayoutRebuilder::ForceRebuild(panel);
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 size = kids[i]->sizeDelta();
            ExpectSlot(*kids[i], {c.lefts[i], c.tops[i], size.x, size.y}, "child " + std::to_string(i));
        }
    }
    // Reversed, the last child comes first.
    row->childAlignment = Alignment::UpperLeft;
    row->reverseArrangement = true;
    eng::LayoutRebuilder::ForceRebuild(panel);
    ExpectSlot(*kids[2], {20, 10, 50, 80}, "reversed");
}

TEST_F(Layouts, AColumnCanSizeItsChildrenAndShareSpareSpace) {
    auto& panel = Panel({400, 1000});
    auto* column = panel.gameObject().AddComponent<eng::VerticalLayoutGroup>();
    column->padding = {10, 10, 10, 10};
    column->spacing = 20;
    // With both dimensions controlled, the group sets the children's sizes itself, from what their
    // LayoutItem or Text reports.
    column->controlChildWidth = column->controlChildHeight = true;
    column->expandChildWidth = true;
    auto& a = Child(panel, "A");
    a.gameObject().AddComponent<eng::LayoutItem>()->preferredHeight = 100;
    auto& b = Child(panel, "B");
    auto* be = b.gameObject().AddComponent<eng::LayoutItem>();
    be->preferredHeight = 200;
    be->flexibleHeight = 1;
    auto& c = Child(panel, "C");
    auto* text = c.gameObject().AddComponent<eng::Text>();
    text->SetText("Hello");
    eng::LayoutRebuilder::ForceRebuild(panel);

    const float textHeight = text->preferredHeight();
    // Guards the checks below, which would prove little if the text had no height.
    EXPECT_GT(textHeight, 40.0f);
    ExpectSlot(a, {10, 10, 380, 100}, "fixed");
    // The inner height is 980. Two gaps of 20, A's 100 and the text are taken off, and B, the one
    // flexible child, grows past its preferred 200 to fill what is left.
    ExpectSlot(b, {10, 130, 380, 980 - 40 - 100 - textHeight}, "flexible takes the rest");
    ExpectSlot(c, {10, 990 - textHeight, 380, textHeight}, "text at its natural height");

    // Inactive children and those that ignore layout take no room; they are left where they were.
    b.gameObject().SetActive(false);
    auto& free = Child(panel, "Free");
    free.gameObject().AddComponent<eng::LayoutItem>()->ignoreLayout = true;
    free.Place({0.5f, 0.5f}, {7, 7}, {10, 10});
    eng::LayoutRebuilder::ForceRebuild(panel);
    // C moves up to directly follow A: 10 + 100 + 20 = 130, with a single gap because B no longer
    // counts.
    ExpectSlot(c, {10, 130, 380, textHeight}, "B gone");
    EXPECT_EQ(free.anchoredPosition(), glm::vec2(7, 7));
}

TEST_F(Layouts, AGridFillsRowsOrColumnsAndCentresTheBlock) {
    auto& panel = Panel({1000, 500});
    auto* grid = panel.gameObject().AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {200, 100};
    grid->spacing = {10, 20};
    grid->childAlignment = Alignment::MiddleCenter;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&Child(panel, "Cell" + std::to_string(i)));

    using G = eng::GridLayoutGroup;
    struct Case {
        G::Constraint constraint;
        int count;
        G::Axis axis;
        glm::ivec2 grid;     // columns × rows
        // Counted from zero. Filling along rows of four, child 5 lands in column 1, row 1; filling
        // down columns of three, in column 1, row 2.
        glm::ivec2 cellOf5;  // column and row of the sixth child
    } cases[] = {
        {G::Constraint::Flexible, 0, G::Axis::Horizontal, {4, 2}, {1, 1}},  // 4 cells fit across 1000
        {G::Constraint::FixedColumnCount, 3, G::Axis::Horizontal, {3, 3}, {2, 1}},
        {G::Constraint::FixedColumnCount, 3, G::Axis::Vertical, {3, 3}, {1, 2}},
        {G::Constraint::FixedRowCount, 2, G::Axis::Horizontal, {4, 2}, {1, 1}},
    };
    for (const auto& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startAxis = c.axis;
        eng::LayoutRebuilder::ForceRebuild(panel);
        // The first case gives 4 × 200 + 3 × 10 = 830 by 220, so the block starts at (85, 140). A
        // fifth column would need 1040 and not fit.
        const glm::vec2 block{c.grid.x * 200 + (c.grid.x - 1) * 10, c.grid.y * 100 + (c.grid.y - 1) * 20};
        const glm::vec2 origin = (glm::vec2(1000, 500) - block) * 0.5f;
        ExpectSlot(*cells[0], {origin.x, origin.y, 200, 100}, "first cell");
        // 210 and 120 are the steps from one cell to the next: cell size plus spacing.
        ExpectSlot(*cells[5], {origin.x + c.cellOf5.x * 210, origin.y + c.cellOf5.y * 120, 200, 100},
                   "sixth cell");
        // Axis 1 is vertical, so this is the height of all rows with the gaps between them.
        EXPECT_NEAR(grid->PreferredSize(1), block.y, 1e-3f);
    }
}

TEST_F(Layouts, NestedGroupsAndFittersReadTheirContentsSize) {
    auto& panel = Panel({600, 800});
    auto* column = panel.gameObject().AddComponent<eng::VerticalLayoutGroup>();
    column->controlChildHeight = true;
    auto& row = Child(panel, "Row");
    // The height of 10 is a decoy: the column controls heights and must replace it with the 120 +
    // 5 + 5 that the row reports. The width is not controlled and stays at 500.
    row.SetSizeDelta({500, 10});
    auto* rowGroup = row.gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    rowGroup->padding = {0, 0, 5, 5};
    Sized(row, "Tall", {50, 120});
    Sized(row, "Short", {50, 30});
    // Nothing on this child reports a preferred height, so it keeps its own 40 even though the
    // column controls heights.
    auto& below = Sized(panel, "Below", {100, 40});

    auto& badge = Child(panel, "Badge");
    // Keeps the badge out of the column, so that its size comes from the fitter alone.
    badge.gameObject().AddComponent<eng::LayoutItem>()->ignoreLayout = true;
    auto* label = badge.gameObject().AddComponent<eng::Text>();
    label->SetText("x1000");
    // Without wrapping, the preferred width is that of the whole line and does not depend on the
    // badge's current width.
    label->SetWrap(false);
    auto* fitter = badge.gameObject().AddComponent<eng::SizeFitter>();
    fitter->fitWidth = fitter->fitHeight = true;

    // One rebuild of the outer panel has to settle the nested row and the badge as well.
    eng::LayoutRebuilder::ForceRebuild(panel);
    ExpectSlot(row, {0, 0, 500, 130}, "row as tall as its tallest child plus padding");
    ExpectSlot(below, {0, 130, 100, 40}, "next child under it");
    EXPECT_NEAR(badge.size().x, label->preferredWidth(), 1e-3f);
    EXPECT_NEAR(badge.size().y, label->preferredHeight(), 1e-3f);
    EXPECT_GT(badge.size().x, 100.0f);
}

TEST_F(Layouts, LayoutAlsoRunsByItselfEveryFrame) {
    auto& panel = Panel({1000, 200});
    panel.gameObject().AddComponent<eng::HorizontalLayoutGroup>()->spacing = 10;
    Sized(panel, "A", {100, 100});
    auto& b = Sized(panel, "B", {100, 100});
    // No ForceRebuild here: the frame itself must move B to 100 + 10 = 110.
    Frames(1);
    EXPECT_NEAR(SlotOf(b).left, 110, 1e-3f);
}

}  // namespace
}  // namespace uitest
