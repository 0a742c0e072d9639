/*
 * Turns strings into textured quads from a single glyph atlas that is built on first use. Ready,
 * Width and Draw all go through Get, so whichever is called first pays for reading the font and
 * baking it, and no set-up call is needed. Glyphs are baked at one size and scaled for each call,
 * and Draw measures with Width to align a line. When the atlas could not be built, Width gives 0
 * and Draw adds nothing.
 */
#include "content/demos/DemoText.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/DataFile.h"

namespace ink {

namespace {

constexpr int kAtlasW = 1024, kAtlasH = 512;
constexpr float kBakeSize = 64.0f;
// Characters 32 to 126, the printable ASCII range. Width and Draw both skip bytes outside it, so
// the measure matches what is drawn.
constexpr int kFirst = 32, kCount = 95;

struct Atlas {
    bool tried = false;
    bool ok = false;
    eng::TextureId texture{};
    stbtt_bakedchar chars[kCount];
};

Atlas& Get() {
    static Atlas atlas;
    // Only an atlas that was once good is built again. A failed one keeps tried set, so the font
    // is not read again and the error is not repeated on every frame.
    if (atlas.ok && !eng::TextureStore::Get(atlas.texture)) atlas.tried = false;  // the store was cleared
    if (atlas.tried) return atlas;
    atlas.tried = true;
    atlas.ok = false;
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string error;
    const auto bytes = eng::ReadDataFile(path, error, 64u * 1024u * 1024u);
    std::vector<unsigned char> font;
    if (bytes) font.assign(bytes->begin(), bytes->end());
    if (font.empty()) {
        eng::Log::Error("No demo text: cannot read the font {}", path);
        return atlas;
    }
    std::vector<unsigned char> alpha(kAtlasW * kAtlasH);
    if (stbtt_BakeFontBitmap(font.data(), 0, kBakeSize, alpha.data(), kAtlasW, kAtlasH, kFirst, kCount,
                             atlas.chars) <= 0) {
        eng::Log::Error("No demo text: the font did not fit its atlas");
        return atlas;
    }
    std::vector<std::uint8_t> rgba(alpha.size() * 4, 255);
    // White everywhere with the glyph's coverage in alpha, so the quad's colour alone decides the
    // tint.
    for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    atlas.texture = eng::TextureStore::Create(kAtlasW, kAtlasH, std::move(rgba), true, "demo/font");
    atlas.ok = true;
    return atlas;
}

}  // namespace

bool DemoText::Ready() {
    return Get().ok;
}

float DemoText::Width(const std::string& text, float size) {
    Atlas& a = Get();
    if (!a.ok) return 0.0f;
    float w = 0.0f;
    for (unsigned char ch : text)
        if (ch >= kFirst && ch < kFirst + kCount) w += a.chars[ch - kFirst].xadvance;
    // Advances are in baked pixels: a sum of 128 drawn at size 32 gives 128 * 32 / 64 = 64. The
    // outline is not counted.
    return w * size / kBakeSize;
}

void DemoText::Draw(eng::DrawList2D& list, const std::string& text, glm::vec2 position, float size,
                    glm::vec4 colour, Align align, float outline, glm::vec4 outlineColour) {
    Atlas& a = Get();
    if (!a.ok) return;
    const float scale = size / kBakeSize;
    if (align == Align::Centre) position.x -= Width(text, size) * 0.5f;
    if (align == Align::Right) position.x -= Width(text, size);
    auto pass = [&](glm::vec2 offset, glm::vec4 c) {
        float x = 0.0f, y = 0.0f;
        for (unsigned char ch : text) {
            if (ch < kFirst || ch >= kFirst + kCount) continue;
            stbtt_aligned_quad q;
            stbtt_GetBakedQuad(a.chars, kAtlasW, kAtlasH, ch - kFirst, &x, &y, &q, 1);
            // stb's y runs down from the baseline; the overlay's runs up.
            const glm::vec2 lo(position.x + q.x0 * scale, position.y - q.y1 * scale);
            const glm::vec2 hi(position.x + q.x1 * scale, position.y - q.y0 * scale);
            list.AddQuad(lo + offset, hi + offset, {q.s0, q.t1}, {q.s1, q.t0}, eng::PackRgba(c), a.texture);
        }
    };
    // Eight copies in the outline colour, 45 degrees apart, go in before the fill so that the fill
    // lies over them.
    if (outline > 0.0f) {
        for (int i = 0; i < 8; ++i) {
            const float ang = 6.2831853f * static_cast<float>(i) / 8.0f;
            pass(outline * glm::vec2(std::cos(ang), std::sin(ang)), outlineColour);
        }
    }
    pass({0, 0}, colour);
}

}  // namespace ink
