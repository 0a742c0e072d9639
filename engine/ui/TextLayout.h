#pragma once
// TextLayout: a string broken into lines of positioned glyphs for one font and size, in canvas
// units. Lines break at '\n' and, with a width to wrap at, between words (a word longer than the
// width breaks between letters). Digits can share one pitch (tabular) so counters do not jitter.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"

namespace eng {

struct TextLayoutSettings {
    FontStyle style = FontStyle::Regular;
    float size = 44.0f;
    float wrapWidth = 0.0f;  // <= 0: no wrapping
    float lineSpacing = 1.0f;
    bool tabularDigits = true;
};

class TextLayout {
public:
    struct Glyph {
        std::uint32_t codepoint;
        int index;  // glyph index in the font
        float x;    // pen position within the line
    };
    struct Line {
        int begin = 0;  // glyph range [begin, end)
        int end = 0;
        float width = 0.0f;  // without trailing spaces
    };

    static TextLayout Build(std::string_view utf8, const TextLayoutSettings& settings);
    // Invalid bytes read as U+FFFD.
    static std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);
    static std::string EncodeUtf8(const std::uint32_t* codepoints, std::size_t count);

    std::string LineText(int line) const;
    int lineCount() const { return int(lines.size()); }

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float ascent = 0.0f;      // from the top of the block to the first baseline
    float lineHeight = 0.0f;  // from one baseline to the next
    float fontHeight = 0.0f;  // ascent − descent of one line
    glm::vec2 size{0.0f};     // widest line × block height
};

}  // namespace eng
