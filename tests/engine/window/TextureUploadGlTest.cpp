// On the GPU a texture's changed block is sent alone: the picture drawn from it changes there and
// nowhere else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/TextureStore.h"
#include "support/WindowTest.h"

namespace {

using test::WindowTest;

// The same frame is drawn before and after the update, so any pixel that differs must come from
// the texture.
TEST_F(WindowTest, AChangedBlockOfATextureReachesThePictureAndTheRestStays) {
    Start(200, 200);
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * kSize + x) * 4];
            // Neighbouring texels differ, so a block written to the wrong place would show. The
            // largest values are 63 * 4 and 126 * 2, both 252, which still fit a byte.
            p[0] = std::uint8_t(x * 4), p[1] = std::uint8_t(y * 4), p[2] = std::uint8_t((x + y) * 2),
            p[3] = 255;
        }
    const auto id = eng::TextureStore::Create(kSize, kSize, rgba, false, "test");
    // Texel for pixel: the texture's top row at the quad's top.
    eng::RenderFrame frame;
    frame.size = {200, 200};
    frame.overlay.AddQuad({0, 0}, {kSize, kSize}, {0, 1}, {1, 0}, 0xffffffffu, id);
    eng::RenderBackend& gl = platform->renderer().backend();
    auto draw = [&] {
        gl.Draw(frame);
        glm::ivec2 size;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(gl.ReadPixels(size, px));
        EXPECT_EQ(size, glm::ivec2(200, 200));
        return px;
    };
    const std::vector<std::uint8_t> before = draw();
    auto texelOnScreen = [&](const std::vector<std::uint8_t>& px, int x, int y) {
        // The quad fills the window's lowest 64 rows, so texture row 30 is picture row 200 - 64 +
        // 30 = 166.
        return &px[(std::size_t(200 - kSize + y) * 200 + x) * 4];  // rows from the top
    };
    // Texel (9, 30) holds 9 * 4 = 36 and 30 * 4 = 120, which proves the mapping before anything
    // relies on it.
    ASSERT_EQ(texelOnScreen(before, 9, 30)[0], 36);
    ASSERT_EQ(texelOnScreen(before, 9, 30)[1], 120);

    const eng::TextureRect block{10, 20, 7, 5};
    // Red and green were multiples of 4 and 250 is not, so every texel in the block is sure to
    // change.
    std::vector<std::uint8_t> opaque(7 * 5 * 4, 250);
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    eng::TextureStore::UpdateRegion(id, block, opaque.data());
    const std::vector<std::uint8_t> after = draw();
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::size_t i = (std::size_t(y) * 200 + x) * 4;
            if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2])
                ++changed;
        }
    // The whole window was compared, so exactly 7 * 5 = 35 pixels means the block arrived complete
    // and nothing around it moved.
    EXPECT_EQ(changed, block.width * block.height);
    for (int y = block.y; y < block.y + block.height; ++y)
        for (int x = block.x; x < block.x + block.width; ++x)
            ASSERT_EQ(texelOnScreen(after, x, y)[2], 250) << x << "," << y;
    eng::TextureStore::Release(id);
}

}  // namespace
