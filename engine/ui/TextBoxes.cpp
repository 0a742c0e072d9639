/*
 * Reports where drawn texts land, in window pixels. VisibleTextBoxes takes the walker's draw
 * items, keeps those that are non-empty texts and opaque enough, and maps both the rectangle and
 * the block of lines through the item's world matrix. TextBox::fits then compares the two results,
 * and Overlaps compares two rectangles of the same kind.
 */
#include "engine/ui/TextBoxes.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

UiRect Bounds(const glm::mat4& world, const UiRect& local) {
    const glm::vec2 corners[4] = {
        local.min(), {local.x + local.width, local.y}, local.max(), {local.x, local.y + local.height}};
    // The extremes start inverted so the first corner replaces both. Under rotation the result is
    // the upright box enclosing all four corners, larger than the shape itself.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec4 p = world * glm::vec4(c, 0.0f, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The block of lines inside rect, placed the way Text places it.
UiRect InkOf(const Text& text, const UiRect& rect) {
    const TextLayout& l = text.layout();
    const glm::vec2 a = AnchorFraction(text.alignment());
    const float width = l.size.x;
    // A text holding only '\r' is not empty yet lays out to no lines; it gets the height of one.
    const float height = l.lineCount() > 0 ? l.size.y : l.fontHeight;
    const float x = rect.x + (rect.width - width) * a.x;
    // Measured down from the top edge: in a rectangle 100 high, a block of 40 with a.y = 0.5
    // starts 30 below the top.
    const float top = rect.y + rect.height - (rect.height - height) * (1.0f - a.y);
    return {x, top - height, width, height};
}

}  // namespace

bool TextBox::fits() const {
    constexpr float kSlack = 0.5f;
    // Three lines with 120 of ink give 0.5 + 0.1 * 40 = 4.5 pixels.
    const float vertical = kSlack + 0.1f * ink.height / float(lines > 0 ? lines : 1);
    return ink.x >= box.x - kSlack && ink.x + ink.width <= box.x + box.width + kSlack &&
           ink.y >= box.y - vertical && ink.y + ink.height <= box.y + box.height + vertical;
}

std::vector<TextBox> VisibleTextBoxes(float minAlpha) {
    CanvasWalker::LayoutAll();
    std::vector<UiDrawItem> items;
    CanvasWalker::Collect(items, false);
    std::vector<TextBox> out;
    for (const UiDrawItem& item : items) {
        const auto* text = dynamic_cast<const Text*>(item.graphic);
        if (!text || text->text().empty()) continue;
        // Both fades multiply: a group at 0.5 over a colour alpha of 0.08 gives 0.04, under the
        // default limit.
        const float alpha = item.effect.alpha * text->color().a;
        if (alpha < minAlpha) continue;
        TextBox box;
        box.text = text;
        box.rootCanvas = text->rectTransform().rootCanvas();
        box.box = Bounds(item.world, item.rect);
        box.ink = Bounds(item.world, InkOf(*text, item.rect));
        box.canvas = box.rootCanvas ? box.rootCanvas->rectTransform().pixelRect() : box.box;
        box.pixelScale = item.pixelScale;
        box.alpha = alpha;
        box.lines = text->layout().lineCount();
        out.push_back(box);
    }
    return out;
}

bool Overlaps(const UiRect& a, const UiRect& b, float slack) {
    // Rectangles that are apart give a negative extent and touching ones give zero, so neither
    // counts with a slack of zero or more.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > slack && h > slack;
}

}  // namespace eng
