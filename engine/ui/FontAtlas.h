#pragma once
// FontAtlas: glyph bitmaps baked with stb_truetype on first use into one texture of the
// TextureStore, at the pixel size they are drawn at (so text stays crisp at any window size).
// Outlined text uses a second, dilated bitmap of each glyph drawn under the plain one. A small white
// block in a corner lets solid images share the texture with text, so they batch together.
// The texture is white with the coverage in alpha. When full it grows (up to 2048²), then starts
// over; generation() changes whenever earlier glyph uvs stop being valid.
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/ui/Font.h"

namespace eng {

class FontAtlas {
public:
    struct Glyph {
        glm::ivec2 pixel{0};  // top-left corner in the atlas
        glm::ivec2 size{0};   // 0: nothing to draw (a space)
        glm::vec2 offset{0};  // the bitmap's lower-left corner from the pen on the baseline, y up
    };

    static FontAtlas& Get();

    // The texture (made again if the store lost it).
    TextureId texture();
    glm::vec2 whiteUv() const { return glm::vec2(2.0f) / float(dim_); }
    int dimension() const { return dim_; }
    std::uint32_t generation() const { return generation_; }
    // uv of an atlas pixel corner (v = 0 at the top row).
    glm::vec2 UvOf(glm::vec2 pixel) const { return pixel / float(dim_); }

    Glyph GetGlyph(FontStyle style, int glyph, int pixelSize, int outlinePixels);
    // Pushes newly baked glyphs to the texture store: the block they changed, or the whole atlas
    // after it was started, grown or lost.
    void Upload();
    std::size_t glyphCount() const { return glyphs_.size(); }

    static constexpr int kMaxPixelSize = 400;
    static constexpr int kMaxOutline = 32;

private:
    FontAtlas();
    void Start(int dim);
    bool Allocate(glm::ivec2 size, glm::ivec2& at);
    bool Grow();
    void Bake(const Font& font, int glyph, int pixelSize, int outline, Glyph& out);

    struct Shelf {
        int y, height, x;
    };
    int dim_ = 1024;
    std::vector<std::uint8_t> alpha_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    TextureId texture_;
    bool dirtyAll_ = true;
    glm::ivec2 dirtyMin_{0}, dirtyMax_{0};  // the block baked into since the last Upload
    std::uint32_t generation_ = 1;
};

}  // namespace eng
