#pragma once
// Text: a string drawn with DejaVu Sans (or Bold) inside its rectangle.
// Sizes are em sizes in canvas units (header 96, button 64, counters 56, body 44, small print 36).
// Wrapping breaks lines at the rectangle's width; without it lines run past the edges. The outline
// (for white text on colour) is drawn under the glyphs, outlineWidth canvas units wide.
// Unlike an image, a text is no pointer target unless asked: labels should not swallow touches
// meant for what lies under them.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/scene/Fresh.h"

namespace eng {

class Text : public Graphic {
public:
    ENG_COMPONENT(Text)

    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);
    float fontSize() const { return size_; }
    void SetFontSize(float size);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool tabularDigits() const { return tabular_; }
    void SetTabularDigits(bool t);

    bool outline() const { return outline_; }
    glm::vec4 outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    // The look's dark outline: #1D3557, 4 units.
    void SetOutline(bool enabled, glm::vec4 color = {0.114f, 0.208f, 0.341f, 1.0f}, float width = 4.0f);

    // The text's natural size: the widest line unwrapped, and the block's height when wrapped at
    // the current width (unwrapped without wrapping).
    float preferredWidth() const;
    float preferredHeight() const;
    // The block's size when wrapped at a width (<= 0: unwrapped).
    glm::vec2 Measure(float wrapWidth) const;
    // The lines as laid out in the current rectangle.
    const TextLayout& layout() const;
    // Where the next character would go, on the last line's baseline, in local space.
    glm::vec2 EndPosition() const;

    void PopulateMesh(UiMesh& mesh, const UiMeshContext& context) override;
    bool snapsToPixels() const override { return true; }
    bool PreferredSize(int axis, float& size) const override {
        size = axis == 0 ? preferredWidth() : preferredHeight();
        return true;
    }

private:
    TextLayoutSettings Settings(float wrapWidth) const;
    const TextLayout& LayoutFor(float rectWidth) const;
    glm::vec2 BlockOrigin(const TextLayout& l, const UiRect& rect, int line) const;
    void Invalidate() {
        layoutValid_ = false;
        unwrappedValid_ = false;
        ++stamp_;
    }

    std::string text_;
    FontStyle style_ = FontStyle::Regular;
    float size_ = 44.0f;
    Alignment alignment_ = Alignment::MiddleCenter;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool tabular_ = true;
    bool outline_ = false;
    glm::vec4 outlineColor_{0.114f, 0.208f, 0.341f, 1.0f};
    float outlineWidth_ = 4.0f;

    // Caches: the layout for the last width, and the glyph quads for the last rectangle and scale.
    mutable Fresh<TextLayout> layout_;
    mutable Fresh<float> layoutWidth_{-1.0f};
    mutable Fresh<bool> layoutValid_{false};
    mutable Fresh<glm::vec2> unwrappedSize_{0.0f};
    mutable Fresh<bool> unwrappedValid_{false};
    struct Quad {
        glm::vec2 min, max, uv0, uv1;
        bool outline;
    };
    Fresh<std::vector<Quad>> quads_;
    Fresh<UiRect> quadsRect_;
    Fresh<float> quadsScale_{0.0f};
    Fresh<std::uint32_t> quadsGeneration_{0};
    Fresh<std::uint64_t> quadsStamp_{0};
    Fresh<std::uint64_t> stamp_{1};  // bumped by every change of what the glyphs look like
};

}  // namespace eng
