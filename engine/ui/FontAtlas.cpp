/*
 * Bakes glyphs on demand into one square coverage image and mirrors that image in a texture.
 * GetGlyph looks in the cache and otherwise has Bake rasterize the glyph, find room on a shelf and
 * copy the pixels in; the texture sees them at the next Upload. When room runs out the image
 * doubles, and at its largest size it is emptied and filled anew. Both raise the generation, since
 * positions or uvs handed out before no longer hold.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace eng {

namespace {
constexpr int kStartDim = 1024;
// Starting from 1024 the atlas can double once.
constexpr int kMaxDim = 2048;
// Side of the opaque square in the top left corner, which the glyph shelves stay clear of.
constexpr int kWhiteBlock = 4;
}  // namespace

FontAtlas& FontAtlas::Get() {
    static FontAtlas atlas;
    return atlas;
}

FontAtlas::FontAtlas() {
    Start(kStartDim);
}

// Forgets every glyph and shelf, so a Glyph obtained earlier may now point at other pixels. The
// dirty box is set inside out, minimum above maximum, which stands for empty.
void FontAtlas::Start(int dim) {
    dim_ = dim;
    alpha_.assign(std::size_t(dim) * dim, 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) alpha_[std::size_t(y) * dim + x] = 255;
    shelves_.clear();
    glyphs_.clear();
    // The block fills rows 0 to 3 and row 4 stays empty, so the first shelf begins at row 5.
    nextShelfY_ = kWhiteBlock + 1;
    dirtyAll_ = true;
    dirtyMin_ = glm::ivec2(dim);
    dirtyMax_ = glm::ivec2(0);
    ++generation_;
}

TextureId FontAtlas::texture() {
    // True on first use, after Grow has released the texture, and whenever the store no longer has
    // it. The new texture has no pixels yet, hence the full upload.
    if (!TextureStore::Get(texture_)) {
        texture_ = TextureStore::Create(dim_, dim_, {}, true, "ui-font-atlas");
        dirtyAll_ = true;
    }
    return texture_;
}

void FontAtlas::Upload() {
    // Called first because it may create the texture and set dirtyAll_, which the next test reads.
    texture();
    if (dirtyAll_) {
        dirtyAll_ = false;
        dirtyMin_ = glm::ivec2(dim_);
        dirtyMax_ = glm::ivec2(0);
        // The colour is white throughout and the coverage goes into alpha, so a vertex colour
        // multiplied in tints the glyph.
        std::vector<std::uint8_t> rgba(alpha_.size() * 4, 255);
        for (std::size_t i = 0; i < alpha_.size(); ++i) rgba[i * 4 + 3] = alpha_[i];
        TextureStore::Update(texture_, std::move(rgba));
        return;
    }
    if (dirtyMin_.x >= dirtyMax_.x || dirtyMin_.y >= dirtyMax_.y) return;
    // Only the block the new glyphs went into: sending the whole atlas again stalls a browser's frame.
    const glm::ivec2 size = dirtyMax_ - dirtyMin_;
    std::vector<std::uint8_t> rgba(std::size_t(size.x) * size.y * 4, 255);
    for (int y = 0; y < size.y; ++y) {
        // Source rows lie dim_ apart while the block sent is packed tightly at its own width.
        const std::uint8_t* row = &alpha_[std::size_t(dirtyMin_.y + y) * dim_ + dirtyMin_.x];
        for (int x = 0; x < size.x; ++x) rgba[(std::size_t(y) * size.x + x) * 4 + 3] = row[x];
    }
    TextureStore::UpdateRegion(texture_, TextureRect{dirtyMin_.x, dirtyMin_.y, size.x, size.y}, rgba.data());
    dirtyMin_ = glm::ivec2(dim_);
    dirtyMax_ = glm::ivec2(0);
}

// Packs cells left to right on shelves of fixed height; space is not given back until Start. The
// position is written only on success.
bool FontAtlas::Allocate(glm::ivec2 size, glm::ivec2& at) {
    if (size.x > dim_ || size.y > dim_) return false;
    // Picks the lowest shelf that is tall enough and has width left. For a cell 20 high, shelves
    // up to 20 + 10 + 2 = 32 are accepted; a taller one is used only when no new shelf fits below.
    Shelf* best = nullptr;
    for (auto& s : shelves_)
        if (s.height >= size.y && s.x + size.x <= dim_ && (!best || s.height < best->height)) best = &s;
    // A shelf much taller than the glyph wastes space; open a new one if there is room.
    if (best && best->height > size.y + size.y / 2 + 2 && nextShelfY_ + size.y <= dim_) best = nullptr;
    if (!best) {
        if (nextShelfY_ + size.y > dim_) return false;
        shelves_.push_back({nextShelfY_, size.y, 0});
        nextShelfY_ += size.y;
        best = &shelves_.back();
    }
    at = {best->x, best->y};
    best->x += size.x;
    return true;
}

// Pixels keep their coordinates, so cached glyphs and shelves stay valid and the shelves gain
// width on the right. Only the uvs change, being fractions of the side.
bool FontAtlas::Grow() {
    if (dim_ >= kMaxDim) return false;
    const int old = dim_;
    std::vector<std::uint8_t> bigger(std::size_t(old) * 2 * old * 2, 0);
    for (int y = 0; y < old; ++y)
        std::copy_n(alpha_.begin() + std::ptrdiff_t(y) * old, old,
                    bigger.begin() + std::ptrdiff_t(y) * old * 2);
    alpha_ = std::move(bigger);
    dim_ = old * 2;
    TextureStore::Release(texture_);
    texture_ = {};
    dirtyAll_ = true;
    ++generation_;  // every uv changed
    return true;
}

FontAtlas::Glyph FontAtlas::GetGlyph(FontStyle style, int glyph, int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    // Outline sits from bit 0, pixel size from bit 8, glyph from bit 20 and bold at bit 62.
    // Clamping comes first, so requests beyond the limits share the entry of the limit.
    const std::uint64_t key = (std::uint64_t(style == FontStyle::Bold) << 62) | (std::uint64_t(glyph) << 20) |
                              (std::uint64_t(pixelSize) << 8) | std::uint64_t(outline);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    Bake(Font::Get(style), glyph, pixelSize, outline, g);
    // Inserted after baking because Bake may call Start, which clears the map. A glyph that gave
    // no pixels is stored as well and is not tried again.
    return glyphs_.emplace(key, g).first->second;
}

void FontAtlas::Bake(const Font& font, int glyph, int pixelSize, int outline, Glyph& out) {
    const stbtt_fontinfo* info = font.info();
    if (!info) return;
    const float scale = stbtt_ScaleForMappingEmToPixels(info, float(pixelSize));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without ink, such as a space, takes no room and leaves the result at its defaults.
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint8_t> bitmap(std::size_t(w) * h);
    stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, scale, scale, glyph);

    int pad = 0, bw = w, bh = h;
    if (outline > 0) {
        // Dilate the coverage by a disc of the outline's radius, with a soft one-pixel edge.
        pad = outline + 1;
        bw = w + 2 * pad;
        bh = h + 2 * pad;
        std::vector<std::uint8_t> dilated(std::size_t(bw) * bh, 0);
        const int R = outline + 1;
        // The weight is outline + 0.5 minus the distance, clamped to 0..1. For an outline of 2,
        // distance 1 gives 1, distance 2 gives 0.5 and distance 3 gives 0.
        std::vector<float> kernel(std::size_t(2 * R + 1) * (2 * R + 1));
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx)
                kernel[std::size_t(dy + R) * (2 * R + 1) + (dx + R)] =
                    std::clamp(float(outline) + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
        // Each covered pixel stamps the disc scaled by its coverage, and the target keeps the
        // largest value, so overlapping stamps do not add up. The padding equals R, which keeps
        // the stamps inside the enlarged bitmap.
        for (int sy = 0; sy < h; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                const std::uint8_t c = bitmap[std::size_t(sy) * w + sx];
                if (!c) continue;
                for (int dy = -R; dy <= R; ++dy) {
                    std::uint8_t* row = &dilated[std::size_t(sy + pad + dy) * bw];
                    const float* krow = &kernel[std::size_t(dy + R) * (2 * R + 1)];
                    for (int dx = -R; dx <= R; ++dx) {
                        const auto v = std::uint8_t(float(c) * krow[dx + R] + 0.5f);
                        std::uint8_t& d = row[sx + pad + dx];
                        if (v > d) d = v;
                    }
                }
            }
        bitmap = std::move(dilated);
    }

    // One empty pixel around each glyph keeps linear filtering from bleeding between neighbours.
    glm::ivec2 at;
    const glm::ivec2 cell{bw + 2, bh + 2};
    if (!Allocate(cell, at)) {
        // Growing keeps the glyphs baked so far; at the largest size they are all dropped, and
        // each is baked again when next requested.
        if (!Grow()) {
            Log::Warning("The UI font atlas is full; baking its glyphs again");
            Start(dim_);
        }
        if (!Allocate(cell, at)) {
            Log::Error("A glyph of {} px does not fit the UI font atlas", pixelSize);
            return;
        }
    }
    for (int y = 0; y < bh; ++y)
        std::copy_n(bitmap.begin() + std::ptrdiff_t(y) * bw, bw,
                    alpha_.begin() + std::ptrdiff_t(at.y + 1 + y) * dim_ + (at.x + 1));
    // Widens the box to take in the new pixels. The cell's empty border is left out, as it is
    // already zero.
    dirtyMin_ = glm::min(dirtyMin_, at + glm::ivec2(1));
    dirtyMax_ = glm::max(dirtyMax_, at + glm::ivec2(1) + glm::ivec2(bw, bh));
    out.pixel = at + glm::ivec2(1);
    out.size = {bw, bh};
    // Offset from the pen to the lower left corner with y up, while stb's boxes have y down. With
    // y1 = 3 and a pad of 3 the bottom edge is at -6.
    out.offset = {float(x0 - pad), float(-(y1 + pad))};
}

}  // namespace eng
