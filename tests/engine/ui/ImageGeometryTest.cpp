#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FontAtlas.h"

namespace uitest {
namespace {

using eng::Image;
using eng::UiMesh;

struct Bounds {
    glm::vec2 min{1e9f}, max{-1e9f};
};
Bounds BoundsOf(const UiMesh& m) {
    Bounds b;
    for (auto& v : m.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}
glm::vec2 Centroid(const UiMesh& m) {
    glm::vec2 sum{0};
    float area = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        c = m.vertices[m.indices[i + 2]].position;
        const float t = 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        sum += (a + b + c) / 3.0f * t;
        area += t;
    }
    return area > 0 ? sum / area : glm::vec2(0);
}

class ImageGeometry : public UiTest {
protected:
    void SetUp() override {
        // A 100 × 50 texture and a sprite of all of it.
        texture = eng::TextureStore::Create(100, 50, {}, true, "test");
        canvas = MakeCanvas();
        image = Box(*canvas, "Image", {0, 0}, {200, 100});  // local rect (-100, -50) .. (100, 50)
    }
    void TearDown() override { eng::TextureStore::Release(texture); }
    eng::TextureId texture;
    eng::Canvas* canvas = nullptr;
    Image* image = nullptr;
    UiMesh mesh;
};

TEST_F(ImageGeometry, LinearFillsCutTheQuadAndItsUvs) {
    image->SetSprite(eng::Sprite::FromTexture(texture));
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;  // u across, v down (v = 1 is the sprite's bottom)
    } cases[] = {
        {Image::FillMethod::Horizontal,
         Image::FillOrigin::Left,
         0.25f,
         {-100, -50},
         {-50, 50},
         {0, 0},
         {0.25f, 1}},
        {Image::FillMethod::Horizontal,
         Image::FillOrigin::Right,
         0.25f,
         {50, -50},
         {100, 50},
         {0.75f, 0},
         {1, 1}},
        {Image::FillMethod::Vertical,
         Image::FillOrigin::Bottom,
         0.5f,
         {-100, -50},
         {100, 0},
         {0, 0.5f},
         {1, 1}},
        {Image::FillMethod::Vertical, Image::FillOrigin::Top, 0.5f, {-100, 0}, {100, 50}, {0, 0}, {1, 0.5f}},
        {Image::FillMethod::Horizontal,
         Image::FillOrigin::Left,
         1.0f,
         {-100, -50},
         {100, 50},
         {0, 0},
         {1, 1}},
    };
    for (const auto& c : cases) {
        image->SetFilled(c.method, c.origin, c.amount);
        image->BuildMesh(mesh);
        ASSERT_EQ(mesh.vertices.size(), 4u);
        const Bounds b = BoundsOf(mesh);
        EXPECT_NEAR(glm::length(b.min - c.min), 0, 1e-3f);
        EXPECT_NEAR(glm::length(b.max - c.max), 0, 1e-3f);
        glm::vec2 uvMin{1e9f}, uvMax{-1e9f};
        for (auto& v : mesh.vertices) {
            uvMin = glm::min(uvMin, v.uv);
            uvMax = glm::max(uvMax, v.uv);
        }
        EXPECT_NEAR(glm::length(uvMin - c.uvMin), 0, 1e-4f);
        EXPECT_NEAR(glm::length(uvMax - c.uvMax), 0, 1e-4f);
        EXPECT_EQ(mesh.texture, texture);
    }
    // The sprite's bottom-left corner samples the texture's last row (v = 1).
    image->SetType(Image::Type::Simple);
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices[0].position, glm::vec2(-100, -50));
    EXPECT_EQ(mesh.vertices[0].uv, glm::vec2(0, 1));
}

TEST_F(ImageGeometry, RadialFillsSweepFromTheirOriginSide) {
    image->rectTransform().SetSizeDelta({100, 100});  // a square: areas follow the angles exactly
    struct Case {
        Image::FillOrigin origin;
        bool clockwise;
        float amount;
        float area;      // fraction of the square
        glm::vec2 side;  // sign of the filled part's centroid (0: centred)
    } cases[] = {
        {Image::FillOrigin::Top, true, 0.25f, 0.25f, {1, 1}},  // top centre round to the right
        {Image::FillOrigin::Top, false, 0.25f, 0.25f, {-1, 1}},
        {Image::FillOrigin::Bottom, true, 0.5f, 0.5f, {-1, 0}},  // bottom, clockwise: the left half
        {Image::FillOrigin::Right, false, 0.5f, 0.5f, {0, 1}},   // right, anticlockwise: the top half
        {Image::FillOrigin::Top, true, 0.125f, 0.125f, {1, 1}},  // up to the top-right corner
        {Image::FillOrigin::Left, true, 1.0f, 1.0f, {0, 0}},
        {Image::FillOrigin::Left, true, 0.0f, 0.0f, {0, 0}},
    };
    for (const auto& c : cases) {
        image->SetFilled(Image::FillMethod::Radial360, c.origin, c.amount);
        image->SetFillClockwise(c.clockwise);
        image->BuildMesh(mesh);
        EXPECT_NEAR(mesh.Area(), c.area * 100 * 100, 1e-1f) << c.amount;
        const glm::vec2 centroid = Centroid(mesh);
        for (int axis = 0; axis < 2; ++axis) {
            if (c.side[axis] == 0)
                EXPECT_NEAR(centroid[axis], 0, 1e-2f);
            else
                EXPECT_GT(centroid[axis] * c.side[axis], 1.0f);
        }
    }
}

TEST_F(ImageGeometry, NineSliceKeepsItsBordersAndShrinksThemWhenCramped) {
    // Borders of 10 px left, 20 bottom, 30 right, 5 top on the 100 × 50 sprite.
    image->SetSprite(eng::Sprite::FromTexture(texture, {10, 20, 30, 5}));
    image->SetType(Image::Type::Sliced);
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    // Corner pieces keep the border sizes; the middle stretches: x cuts at -90 and 70.
    std::vector<float> xs, ys;
    for (auto& v : mesh.vertices) {
        xs.push_back(v.position.x);
        ys.push_back(v.position.y);
    }
    for (float x : {-100.0f, -90.0f, 70.0f, 100.0f})
        EXPECT_NE(std::find(xs.begin(), xs.end(), x), xs.end()) << x;
    for (float y : {-50.0f, -30.0f, 45.0f, 50.0f})
        EXPECT_NE(std::find(ys.begin(), ys.end(), y), ys.end()) << y;
    // The middle piece samples the sprite's middle: u from 0.1 to 0.7.
    glm::vec2 uvLo{1e9f}, uvHi{-1e9f};
    for (int i = 16; i < 20; ++i) {  // the fifth quad
        uvLo = glm::min(uvLo, mesh.vertices[std::size_t(i)].uv);
        uvHi = glm::max(uvHi, mesh.vertices[std::size_t(i)].uv);
    }
    EXPECT_NEAR(uvLo.x, 0.1f, 1e-5f);
    EXPECT_NEAR(uvHi.x, 0.7f, 1e-5f);

    // 20 units wide: the 40 units of side borders shrink to fit, the middle column vanishes.
    image->rectTransform().SetSizeDelta({20, 100});
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 6u * 4u);
    EXPECT_NEAR(mesh.Area(), 20 * 100, 1e-2f);
    // Without the centre: a frame of eight pieces.
    image->rectTransform().SetSizeDelta({200, 100});
    image->SetFillCenter(false);
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 8u * 4u);
    EXPECT_NEAR(mesh.Area(), 200 * 100 - 160 * 75, 1e-2f);
}

TEST_F(ImageGeometry, PlainColourUsesTheAtlasWhiteAndAspectCanBeKept) {
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.texture, eng::FontAtlas::Get().texture());
    for (auto& v : mesh.vertices) EXPECT_EQ(v.uv, eng::FontAtlas::Get().whiteUv());

    // A 2:1 sprite in a 200 × 200 box keeps its shape: 200 × 100, centred.
    image->SetSprite(eng::Sprite::FromTexture(texture));
    image->rectTransform().SetSizeDelta({200, 200});
    image->SetPreserveAspect(true);
    image->BuildMesh(mesh);
    const Bounds b = BoundsOf(mesh);
    EXPECT_EQ(b.min, glm::vec2(-100, -50));
    EXPECT_EQ(b.max, glm::vec2(100, 50));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform().size(), glm::vec2(100, 50));
}

TEST_F(ImageGeometry, AMissingSpriteTextureDrawsPlainAndSaysSo) {
    test::LogCatcher log;
    image->SetSprite(eng::Sprite::FromTexture(eng::TextureId{987654}));
    image->BuildMesh(mesh);
    image->BuildMesh(mesh);
    EXPECT_EQ(mesh.texture, eng::FontAtlas::Get().texture());
    EXPECT_EQ(log.Count("does not exist"), 1);
    // Out-of-range fill amounts are clamped, not trusted.
    image->SetFillAmount(3.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace uitest
