// An opaque stroke in the overlay (discs over one another, an outline colour under a fill colour)
// is drawn as depth-tested layers: the picture is the one drawing every triangle in order gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"
#include "support/WindowTest.h"

namespace {

using test::WindowTest;

void Disc(eng::DrawList2D& list, glm::vec2 c, float r, std::uint32_t rgba) {
    std::vector<eng::Vertex2D> v{{c, {0.5f, 0.5f}, rgba}};
    std::vector<std::uint32_t> idx;
    for (std::uint32_t i = 0; i < 10; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
        v.push_back({c + r * glm::vec2(std::cos(a), std::sin(a)), {0.5f, 0.5f}, rgba});
        idx.insert(idx.end(), {0u, 1u + i, 1u + (i + 1) % 10});
    }
    list.AddTriangles(v, idx);
}

TEST_F(WindowTest, AnOpaqueStrokeLooksAsIfEveryTriangleWereDrawnInOrder) {
    Start(200, 200);
    eng::RenderBackend& gl = platform->renderer().backend();
    // alpha 255: drawn in layers; alpha 254: blended triangle by triangle, nearly the same colours.
    auto picture = [&](std::uint32_t alpha) {
        eng::RenderFrame frame;
        frame.size = {200, 200};
        frame.overlay.AddQuad({0, 0}, {200, 200}, {0, 0}, {0, 0}, 0x204060ffu);  // something under it
        for (int i = 0; i < 12; ++i)
            Disc(frame.overlay, {40.0f + 10.0f * i, 100.0f + 3.0f * i}, 24.0f, 0x1d355700u | alpha);
        for (int i = 0; i < 12; ++i)
            Disc(frame.overlay, {40.0f + 10.0f * i, 100.0f + 3.0f * i}, 14.0f, 0xf0f0f000u | alpha);
        gl.Draw(frame);
        glm::ivec2 size;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(gl.ReadPixels(size, px));
        return px;
    };
    const std::vector<std::uint8_t> layered = picture(0xff), inOrder = picture(0xfe);
    ASSERT_EQ(layered.size(), inOrder.size());
    int differing = 0;
    for (std::size_t i = 0; i < layered.size(); ++i)
        differing += std::abs(int(layered[i]) - int(inOrder[i])) > 2;
    EXPECT_EQ(differing, 0);
    auto at = [&](int x, int y) { return &layered[(std::size_t(199 - y) * 200 + x) * 4]; };
    EXPECT_EQ(at(100, 118)[0], 0xf0);  // the fill over the outline
    EXPECT_EQ(at(100, 136)[0], 0x1d);  // the outline's rim
    EXPECT_EQ(at(100, 190)[0], 0x20);  // what is under the stroke
}

}  // namespace
