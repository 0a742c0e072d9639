#pragma once
// Font: one TrueType face (DejaVu Sans or its bold cut) with its metrics. Sizes are em sizes in
// canvas units: a 44 px font has an em square 44 units high. Loaded on first use; a face that
// cannot be read is logged once and measures as empty.
#include <stb/stb_truetype.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

enum class FontStyle { Regular, Bold };

class Font {
public:
    static const Font& Get(FontStyle style);
    // Replaces a face with another file (a missing file is logged and leaves the face empty).
    static void Load(FontStyle style, const std::string& path);
    static const char* DefaultPath(FontStyle style);

    bool loaded() const { return loaded_; }
    const stbtt_fontinfo* info() const { return loaded_ ? &info_ : nullptr; }

    // Font units to canvas units at an em size.
    float Scale(float emSize) const { return loaded_ ? emSize / float(unitsPerEm_) : 0.0f; }
    float ascent(float emSize) const { return ascent_ * Scale(emSize); }
    float descent(float emSize) const { return descent_ * Scale(emSize); }  // negative
    float lineHeight(float emSize) const { return (ascent_ - descent_ + lineGap_) * Scale(emSize); }

    int GlyphIndex(std::uint32_t codepoint) const;
    float AdvanceUnits(int glyph) const;
    float KerningUnits(int left, int right) const;
    // The widest digit's advance: digits drawn on this pitch do not shift as a number counts.
    float tabularAdvanceUnits() const { return tabularAdvance_; }

private:
    Font() = default;
    void LoadFile(const std::string& path);

    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    bool loaded_ = false;
    int unitsPerEm_ = 2048;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    float tabularAdvance_ = 0;
    std::array<int, 128> asciiGlyphs_{};
    mutable std::unordered_map<std::uint32_t, int> glyphs_;
    mutable std::vector<float> advances_;  // per glyph; < 0 until read
    mutable std::unordered_map<std::uint64_t, float> kerning_;
};

}  // namespace eng
