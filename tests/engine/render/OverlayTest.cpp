// When an overlay triangle may be drawn without its texture: only where every texel a lookup can
// read is opaque white.
#include <gtest/gtest.h>

#include "engine/render/DrawList2D.h"

namespace {

// 8x8, white but for one red texel at (6, 1) and a half-transparent one at (1, 6).
eng::Texture Atlas() {
    eng::Texture t;
    t.width = t.height = 8;
    t.rgba.assign(8 * 8 * 4, 255);
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* p = &t.rgba[(y * 8 + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    set(6, 1, 255, 0, 0, 255);
    set(1, 6, 255, 255, 255, 128);
    return t;
}

TEST(SamplesWhite, OnlyWhereNoLookupReachesAnotherTexel) {
    const eng::Texture t = Atlas();
    struct Case {
        glm::vec2 uv;
        bool white;
    };
    const Case cases[] = {
        {{2.5f / 8, 2.5f / 8}, true},   // a texel's centre in the white
        {{0.0f, 0.0f}, true},           // the corner, clamped
        {{3.5f / 8, 1.5f / 8}, true},   // three texels left of the red one
        {{4.5f / 8, 1.5f / 8}, false},  // a bilinear lookup's neighbour's neighbour is red
        {{6.5f / 8, 1.5f / 8}, false},  // on the red texel
        {{1.0f, 1.5f / 8}, false},      // clamped to the right edge, next to the red one
        {{1.5f / 8, 6.5f / 8}, false},  // not opaque
        {{1.5f / 8, 5.0f / 8}, false},  // one texel of margin above the transparent one
        {{5.0f, 5.0f}, true},           // far outside: the corner texel, white
        {{NAN, 0.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::SamplesWhite(t, c.uv), c.white) << c.uv.x << "," << c.uv.y;
}

// A stretched panel's middle: every lookup inside the rectangle, and its margin, must be white.
TEST(SamplesWhite, ARectangleOfUvsOnlyWhenAllItsLookupsAre) {
    const eng::Texture t = Atlas();
    struct Case {
        glm::vec2 lo, hi;
        bool white;
    };
    const Case cases[] = {
        {{2.5f / 8, 2.5f / 8}, {3.5f / 8, 3.5f / 8}, true},   // the white middle
        {{3.5f / 8, 2.5f / 8}, {2.5f / 8, 3.5f / 8}, true},   // corners in either order
        {{2.5f / 8, 2.5f / 8}, {4.5f / 8, 3.5f / 8}, false},  // reaches the red texel's neighbourhood
        {{2.5f / 8, 3.0f / 8}, {3.5f / 8, 5.0f / 8}, false},  // reaches the transparent one
        {{0.0f, 0.0f}, {1.0f, 1.0f}, false},                  // the whole texture
        {{2.5f / 8, 2.5f / 8}, {NAN, 0.5f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::SamplesWhite(t, c.lo, c.hi), c.white) << c.lo.x << "," << c.hi.x;
}

TEST(SamplesWhite, AnEmptyOrShortTextureIsNeverWhite) {
    eng::Texture empty;
    EXPECT_FALSE(eng::SamplesWhite(empty, {0.5f, 0.5f}));
    eng::Texture shortData = Atlas();
    shortData.rgba.resize(16);
    EXPECT_FALSE(eng::SamplesWhite(shortData, {0.0f, 0.0f}));
}

}  // namespace
