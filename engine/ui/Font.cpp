/*
 * Loads one face per style and answers glyph, advance and kerning queries in font units, which
 * callers scale to an em size. LoadFile must succeed before a query gives anything but zero.
 * Advances, kerning pairs and glyphs outside ASCII are read on first request and cached in mutable
 * members, so even the const queries write and must not run on several threads at once.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/log/Log.h"
#include "engine/resources/DataFile.h"

namespace eng {

namespace {
std::unique_ptr<Font>& Slot(FontStyle style) {
    static std::unique_ptr<Font> fonts[2];
    return fonts[style == FontStyle::Bold ? 1 : 0];
}
}  // namespace

const char* Font::DefaultPath(FontStyle style) {
    return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The slot is filled even when loading fails, so a bad file is logged once and not read again on
// each call.
const Font& Font::Get(FontStyle style) {
    auto& slot = Slot(style);
    if (!slot) {
        slot.reset(new Font());
        slot->LoadFile(DefaultPath(style));
    }
    return *slot;
}

// Destroys the previous Font, so references from Get and pointers from info() to that style must
// not be kept across this call.
void Font::Load(FontStyle style, const std::string& path) {
    auto& slot = Slot(style);
    slot.reset(new Font());
    slot->LoadFile(path);
}

void Font::LoadFile(const std::string& path) {
    // A folder or a device in place of the font must not abort the game.
    std::string error;
    const auto bytes = ReadDataFile(path, error, 64u * 1024u * 1024u);
    if (bytes) data_.assign(bytes->begin(), bytes->end());
    if (data_.empty()) {
        Log::Error("Can't read the font file {} ({}); texts in it stay empty", path,
                   bytes ? "it is empty" : error);
        return;
    }
    // stb_truetype keeps a pointer into data_ instead of copying it, so the buffer must stay
    // unchanged for as long as info_ is used.
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset)) {
        Log::Error("The font file {} is not a TrueType font; texts in it stay empty", path);
        data_.clear();
        return;
    }
    // Set before the digits are measured below, since AdvanceUnits returns 0 while it is false.
    // The advances_ table has to be sized before that too.
    loaded_ = true;
    int a, d, g;
    stbtt_GetFontVMetrics(&info_, &a, &d, &g);
    ascent_ = float(a);
    descent_ = float(d);
    lineGap_ = float(g);
    // units per em from the head table (stbtt has no direct call for it)
    const float scaleEm = stbtt_ScaleForMappingEmToPixels(&info_, 1.0f);
    // The scale for a one pixel em is 1 / unitsPerEm; adding 0.5 rounds the inverse to the nearest
    // integer, so 1/1000 gives 1000 despite float error.
    unitsPerEm_ = scaleEm > 0 ? int(1.0f / scaleEm + 0.5f) : 2048;
    advances_.assign(std::size_t(std::max(info_.numGlyphs, 1)), -1.0f);
    for (int c = 0; c < 128; ++c) asciiGlyphs_[c] = stbtt_FindGlyphIndex(&info_, c);
    for (int c = '0'; c <= '9'; ++c)
        tabularAdvance_ = std::max(tabularAdvance_, AdvanceUnits(asciiGlyphs_[c]));
}

int Font::GlyphIndex(std::uint32_t codepoint) const {
    if (!loaded_) return 0;
    if (codepoint < 128) return asciiGlyphs_[codepoint];
    // A codepoint the face lacks is cached as well, as glyph 0, the TrueType missing glyph.
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&info_, int(codepoint));
    glyphs_.emplace(codepoint, g);
    return g;
}

float Font::AdvanceUnits(int glyph) const {
    if (!loaded_ || glyph < 0 || std::size_t(glyph) >= advances_.size()) return 0.0f;
    float& a = advances_[std::size_t(glyph)];
    if (a < 0.0f) {
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&info_, glyph, &adv, &lsb);
        a = float(adv);
    }
    return a;
}

float Font::KerningUnits(int left, int right) const {
    if (!loaded_) return 0.0f;
    // The left glyph fills the high 32 bits and the right one the low, so the pairs (3,5) and
    // (5,3) get separate entries.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(left)) << 32) | std::uint32_t(right);
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    const float k = float(stbtt_GetGlyphKernAdvance(&info_, left, right));
    kerning_.emplace(key, k);
    return k;
}

}  // namespace eng
