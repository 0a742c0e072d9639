// Sprites drawn in code: every one exists, is anti-aliased, and survives the texture store being cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/CodeSprites.h"
#include "engine/render/VectorCanvas.h"
#include "support/TestEngine.h"

namespace {

TEST(VectorCanvas, EdgesGetPartialCoverage) {
    eng::VectorCanvas c(64, 64);
    c.FillCircle({32, 32}, 20.3f, eng::VectorCanvas::Solid(glm::vec4(1, 0, 0, 1)));
    EXPECT_FLOAT_EQ(c.PixelAt(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(2, 2).a, 0.0f);
    // The rim runs through pixel 52 (its centre 0.2 px outside): partly covered.
    const float edge = c.PixelAt(52, 32).a;
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
    c.FillRoundedRect({0, 0}, {64, 64}, 8, eng::VectorCanvas::Solid(glm::vec4(0, 0, 1, 0.5f)));
    const eng::Color mixed = c.PixelAt(32, 32);
    EXPECT_NEAR(mixed.a, 1.0f, 1e-5f);
    EXPECT_NEAR(mixed.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-5f);
}

TEST(CodeSprites, EverySpriteIsDrawnWithSoftEdges) {
    for (const auto& name : eng::CodeSprites::names()) {
        const eng::CodeSprite s = eng::CodeSprites::Get(name);
        ASSERT_TRUE(s) << name;
        const eng::Texture* t = eng::TextureStore::Get(s.texture);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(glm::ivec2(t->width, t->height), s.size) << name;
        int opaque = 0, partial = 0;
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
            const int a = t->rgba[i + 3];
            if (a == 255)
                ++opaque;
            else if (a > 0)
                ++partial;
            if (a > 0) colours.insert(t->rgba[i] << 16 | t->rgba[i + 1] << 8 | t->rgba[i + 2]);
        }
        const int pixels = t->width * t->height;
        EXPECT_GT(opaque, pixels / 10) << name << ": the shape covers a real part of the picture";
        EXPECT_LT(opaque, pixels) << name << ": the shape has a transparent surround";
        EXPECT_GT(partial, 50) << name << ": edges are anti-aliased";
        if (name.rfind("flag_", 0) == 0) {
            EXPECT_GT(colours.size(), 8u) << name << ": shaded, not a flat silhouette";
        }
    }
    EXPECT_EQ(eng::CodeSprites::Get("panel").border, glm::vec4(48));
}

TEST(CodeSprites, UnknownNamesAreReportedOnceAndClearedStoresAreRefilled) {
    test::LogCatcher log;
    EXPECT_FALSE(eng::CodeSprites::Get("dragon"));
    EXPECT_FALSE(eng::CodeSprites::Get("dragon"));
    EXPECT_EQ(log.Count("dragon"), 1);

    const auto before = eng::CodeSprites::Get("circle");
    EXPECT_EQ(eng::CodeSprites::Get("circle").texture, before.texture);  // made once
    eng::TextureStore::Clear();
    const auto after = eng::CodeSprites::Get("circle");
    ASSERT_NE(eng::TextureStore::Get(after.texture), nullptr);
    EXPECT_NE(after.texture, before.texture);
}

TEST(CodeSprites, AGameRegistersItsOwnPicturesAndCanRedrawOne) {
    auto square = [](int size) {
        return [size] {
            eng::VectorCanvas c(size, size);
            c.FillRoundedRect({2, 2}, {size - 2.0f, size - 2.0f}, 4, eng::VectorCanvas::Solid(glm::vec4(1)));
            return c;
        };
    };
    eng::CodeSprites::Register("test_square", square(32), glm::vec4(6));
    const auto& names = eng::CodeSprites::names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "test_square"), 1);
    const eng::CodeSprite first = eng::CodeSprites::Get("test_square");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.size, glm::ivec2(32));
    EXPECT_EQ(first.border, glm::vec4(6));

    // Registered again, the name keeps one entry and is drawn from the new recipe.
    eng::CodeSprites::Register("test_square", square(48));
    EXPECT_EQ(std::count(names.begin(), names.end(), "test_square"), 1);
    const eng::CodeSprite second = eng::CodeSprites::Get("test_square");
    EXPECT_EQ(second.size, glm::ivec2(48));
    EXPECT_EQ(second.border, glm::vec4(0));
}

}  // namespace
