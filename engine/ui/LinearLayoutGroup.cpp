/*
 * Lays children out along a main axis and aligns them on the cross axis; one body of code serves
 * rows and columns by indexing vectors with the axis number. Arrange first settles the main-axis
 * sizes and hands out spare space, then walks the children again to place each from the top-left.
 * PreferredSize adds up the same child sizes, so a group can be nested in another.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float LinearLayoutGroup::ChildSize(RectTransform& child, int a, glm::vec2 parentSize) const {
    if (controls(a)) return LayoutRebuilder::PreferredSize(child, a);
    return child.ComputeRect(parentSize).size()[a];
}

float LinearLayoutGroup::PreferredSize(int a) {
    const auto children = LayoutChildren();
    const glm::vec2 own = rectTransform().rect().size();
    float total = 0.0f;
    for (auto* c : children) {
        const float s = ChildSize(*c, a, own);
        total = a == axis_ ? total + s : std::max(total, s);
    }
    // Three children of 20 with spacing 5 need 60 + 10 = 70 before padding. The empty check keeps
    // the unsigned size() - 1 from wrapping round.
    if (a == axis_ && !children.empty()) total += spacing * float(children.size() - 1);
    return total + (a == 0 ? padding.horizontal() : padding.vertical());
}

void LinearLayoutGroup::Arrange(const UiRect& rect) {
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const int main = axis_, cross = 1 - axis_;
    const glm::vec2 inner{rect.width - padding.horizontal(), rect.height - padding.vertical()};
    const std::size_t n = children.size();

    std::vector<float> sizes(n), flex(n);
    float total = spacing * float(n - 1), flexTotal = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        sizes[i] = ChildSize(*children[i], main, rect.size());
        if (controls(main)) {
            flex[i] =
                std::max(LayoutRebuilder::FlexibleSize(*children[i], main), expands(main) ? 1.0f : 0.0f);
            flexTotal += flex[i];
        }
        total += sizes[i];
    }
    float extra = inner[main] - total;
    float slotExtra = 0.0f;
    if (extra > 0.0f && flexTotal > 0.0f) {
        // Spare 100 with weights 1 and 3 adds 25 and 75. Children that overflow are never shrunk,
        // since a negative extra skips both branches.
        for (std::size_t i = 0; i < n; ++i) sizes[i] += extra * flex[i] / flexTotal;
        extra = 0.0f;
    } else if (extra > 0.0f && !controls(main) && expands(main)) {
        // Uncontrolled children keep their size; each gets an equal share of room around it, split
        // by the alignment when placed.
        slotExtra = extra / float(n);
        extra = 0.0f;
    }
    const glm::vec2 align = AnchorFraction(childAlignment);
    // Fractions of spare space before a child: x from the left, y from the top.
    const glm::vec2 before{align.x, 1.0f - align.y};
    const glm::vec2 start{padding.left, padding.top};

    // An overflowing run starts at the padding and spills over the far end.
    float pos = std::max(extra, 0.0f) * before[main];
    for (std::size_t i = 0; i < n; ++i) {
        RectTransform& c = *children[i];
        float crossSize;
        if (controls(cross)) {
            const float f = LayoutRebuilder::FlexibleSize(c, cross);
            crossSize = expands(cross) || f > 0.0f ? inner[cross] : LayoutRebuilder::PreferredSize(c, cross);
        } else {
            crossSize = c.ComputeRect(rect.size()).size()[cross];
        }
        glm::vec2 size, topLeft;
        size[main] = sizes[i];
        size[cross] = crossSize;
        topLeft[main] = start[main] + pos + slotExtra * before[main];
        // Unlike the main axis this is not clamped: a centred child that is too large overhangs
        // both sides equally.
        topLeft[cross] = start[cross] + (inner[cross] - crossSize) * before[cross];
        Place(c, topLeft, size);
        pos += sizes[i] + slotExtra + spacing;
    }
}

}  // namespace eng
