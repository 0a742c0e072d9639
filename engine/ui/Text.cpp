/*
 * Lays out a string and turns it into textured quads. Three results are cached: the layout for one
 * wrap width, the unwrapped size, and the quads for one stamp, rectangle, pixel scale and atlas
 * generation. PopulateMesh rebuilds the quads through LayoutFor and BlockOrigin when one of those
 * keys differs, and adds the colours only while copying them into the mesh. Measuring and caret
 * placement go through the same layout, so they agree with what is drawn.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Text::Text() {
    raycastTarget_ = false;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}
void Text::SetFontStyle(FontStyle style) {
    if (style == style_) return;
    style_ = style;
    Invalidate();
}
void Text::SetFontSize(float size) {
    size = std::max(size, 0.0f);
    if (size == size_) return;
    size_ = size;
    Invalidate();
}
void Text::SetAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}
void Text::SetWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    Invalidate();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Invalidate();
}
void Text::SetTabularDigits(bool t) {
    if (t == tabular_) return;
    tabular_ = t;
    Invalidate();
}
void Text::SetOutline(bool enabled, glm::vec4 color, float width) {
    outline_ = enabled;
    outlineColor_ = color;
    outlineWidth_ = std::max(width, 0.0f);
    Invalidate();
}

TextLayoutSettings Text::Settings(float wrapWidth) const {
    TextLayoutSettings s;
    s.style = style_;
    s.size = size_;
    s.wrapWidth = wrapWidth;
    s.lineSpacing = lineSpacing_;
    s.tabularDigits = tabular_;
    return s;
}

glm::vec2 Text::Measure(float wrapWidth) const {
    return TextLayout::Build(text_, Settings(wrapWidth)).size;
}

// The reference is to the single cached layout, so a later call with another width changes what an
// earlier caller holds.
const TextLayout& Text::LayoutFor(float rectWidth) const {
    // A zero-wide rectangle with wrapping would put every letter on its own line; read it as
    // "no width yet" and lay the text out unwrapped.
    const float width = wrap_ && rectWidth > 0.0f ? rectWidth : 0.0f;
    if (!layoutValid_ || layoutWidth_ != width) {
        layout_ = TextLayout::Build(text_, Settings(width));
        layoutWidth_ = width;
        layoutValid_ = true;
    }
    return layout_;
}

const TextLayout& Text::layout() const {
    return LayoutFor(rectTransform().rect().width);
}

float Text::preferredWidth() const {
    if (!unwrappedValid_) {
        // With wrapping on, the text is measured apart: LayoutFor(0) would replace the cached
        // wrapped layout, and the next draw would have to build it again.
        unwrappedSize_ = wrap_ ? Measure(0.0f) : LayoutFor(0.0f).size;
        unwrappedValid_ = true;
    }
    return unwrappedSize_.x;
}

float Text::preferredHeight() const {
    return layout().size.y;
}

glm::vec2 Text::BlockOrigin(const TextLayout& l, const UiRect& rect, int line) const {
    const glm::vec2 a = AnchorFraction(alignment_);
    // A line that does not exist has width 0, and a text without lines counts as one font height
    // tall, so empty text still yields an aligned position.
    const float lineWidth = line < l.lineCount() ? l.lines[std::size_t(line)].width : 0.0f;
    const float blockHeight = l.lineCount() > 0 ? l.size.y : l.fontHeight;
    const float x = rect.x + (rect.width - lineWidth) * a.x;
    // In a rectangle from 0 to 100 with a block of 40 and a.y 0.5, the top is 100 - 60 × 0.5 = 70;
    // the first baseline lies one ascent below.
    const float top = rect.y + rect.height - (rect.height - blockHeight) * (1.0f - a.y);
    return {x, top - l.ascent - l.lineHeight * float(line)};
}

glm::vec2 Text::EndPosition() const {
    const UiRect rect = rectTransform().rect();
    const TextLayout& l = LayoutFor(rect.width);
    if (l.lineCount() == 0) return BlockOrigin(l, rect, 0);
    const int last = l.lineCount() - 1;
    const glm::vec2 o = BlockOrigin(l, rect, last);
    const auto& line = l.lines[std::size_t(last)];
    if (line.end == line.begin) return o;
    const auto& g = l.glyphs[std::size_t(line.end - 1)];
    const Font& font = Font::Get(style_);
    const bool digit = tabular_ && g.codepoint >= '0' && g.codepoint <= '9';
    const float scale = font.Scale(size_);
    const float advance = (digit ? font.tabularAdvanceUnits() : font.AdvanceUnits(g.index)) * scale;
    float start = g.x;
    // A tabular digit sits in the middle of a wider cell, so this steps back to the cell's left
    // edge: a digit 6 wide at x 22 in a cell of 10 starts at 20 and ends at 30.
    if (digit) start -= (font.tabularAdvanceUnits() - font.AdvanceUnits(g.index)) * scale * 0.5f;  // centred
    return {o.x + start + advance, o.y};
}

void Text::PopulateMesh(UiMesh& mesh, const UiMeshContext& ctx) {
    FontAtlas& atlas = FontAtlas::Get();
    const float ps = ctx.pixelScale;
    const int pixelSize = int(std::lround(size_ * ps));
    if (pixelSize < 1 || text_.empty()) return;

    // The atlas generation is part of the key because the stored uvs point into the atlas as it
    // was when the quads were built.
    if (quadsStamp_ != stamp_ || !(quadsRect_ == ctx.rect) || quadsScale_ != ps ||
        quadsGeneration_ != atlas.generation()) {
        const TextLayout& l = LayoutFor(ctx.rect.width);
        // Converts atlas pixels to canvas units: size 20 at scale 2 gives 20 / 40 = 0.5, if 40 is
        // within kMaxPixelSize. Past that limit the divisor stops growing, so each atlas pixel
        // covers more of the text.
        const float f = size_ / float(std::min(pixelSize, FontAtlas::kMaxPixelSize));
        const int outlinePx = outline_ ? std::max(1, int(std::lround(outlineWidth_ * ps))) : 0;
        // Rounds to whole pixel steps: at scale 2, 10.3 becomes 21 / 2 = 10.5.
        auto snap = [ps](float v) { return std::round(v * ps) / ps; };
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::uint32_t generation = atlas.generation();
            quads_.clear();
            // All outlines go in before any fill, so that one letter's outline does not cover its
            // neighbour.
            for (int pass = outline_ ? 0 : 1; pass < 2; ++pass) {
                const bool isOutline = pass == 0;
                for (int li = 0; li < l.lineCount(); ++li) {
                    const glm::vec2 o = BlockOrigin(l, ctx.rect, li);
                    const float baseline = snap(o.y);
                    const auto& line = l.lines[std::size_t(li)];
                    for (int gi = line.begin; gi < line.end; ++gi) {
                        const auto& g = l.glyphs[std::size_t(gi)];
                        if (g.codepoint == ' ') continue;
                        const FontAtlas::Glyph ag =
                            atlas.GetGlyph(style_, g.index, pixelSize, isOutline ? outlinePx : 0);
                        if (ag.size.x == 0) continue;
                        const glm::vec2 min = glm::vec2(snap(o.x + g.x), baseline) + ag.offset * f;
                        const glm::vec2 max = min + glm::vec2(ag.size) * f;
                        // Atlas rows count downwards while the quad's y goes up, so the lower-left
                        // corner takes the glyph's last row.
                        const glm::vec2 uv0 = atlas.UvOf({float(ag.pixel.x), float(ag.pixel.y + ag.size.y)});
                        const glm::vec2 uv1 = atlas.UvOf({float(ag.pixel.x + ag.size.x), float(ag.pixel.y)});
                        quads_.push_back({min, max, uv0, uv1, isOutline});
                    }
                }
            }
            if (generation == atlas.generation()) break;  // the atlas started over mid-way: once more
        }
        quadsStamp_ = stamp_;
        quadsRect_ = ctx.rect;
        quadsScale_ = ps;
        quadsGeneration_ = atlas.generation();
    }

    mesh.texture = atlas.texture();
    // The outline fades with the text: alpha 0.8 under a text alpha of 0.5 is drawn at 0.4.
    const glm::vec4 outlineColor{outlineColor_.r, outlineColor_.g, outlineColor_.b,
                                 outlineColor_.a * color_.a};
    for (const Quad& q : quads_) mesh.AddRect(q.min, q.max, q.uv0, q.uv1, q.outline ? outlineColor : color_);
}

}  // namespace eng
