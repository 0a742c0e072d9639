// Sprites drawn in code: every one exists, is anti-aliased, and survives the texture store being cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "engine/platform/Background.h"
#include "engine/render/CodeSprites.h"
#include "engine/render/VectorCanvas.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

// Checks pictures that are computed in code instead of loaded. VectorCanvas blends shapes into
// pixels, CodeSprites runs a named recipe on a canvas and keeps the result in the texture store,
// and BackgroundPainting does such work on another thread. The sprite registry and the texture
// store are static, so what one test registers or clears is seen by the tests that run after it.
TEST(VectorCanvas, EdgesGetPartialCoverage) {
    eng::VectorCanvas c(64, 64);
    c.FillCircle({32, 32}, 20.3f, eng::VectorCanvas::Solid(glm::vec4(1, 0, 0, 1)));
    EXPECT_FLOAT_EQ(c.PixelAt(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(c.PixelAt(2, 2).a, 0.0f);
    // The rim runs through pixel 52 (its centre 0.2 px outside): partly covered.
    const float edge = c.PixelAt(52, 32).a;
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
    // Half-transparent blue over opaque red keeps 1 - 0.5 = 0.5 of the red, adds 0.5 blue and
    // stays fully opaque.
    c.FillRoundedRect({0, 0}, {64, 64}, 8, eng::VectorCanvas::Solid(glm::vec4(0, 0, 1, 0.5f)));
    const eng::Color mixed = c.PixelAt(32, 32);
    EXPECT_NEAR(mixed.a, 1.0f, 1e-5f);
    EXPECT_NEAR(mixed.r, 0.5f, 1e-5f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-5f);
}

TEST(CodeSprites, EverySpriteIsDrawnWithSoftEdges) {
    // The list comes from the registry, so a newly added picture is checked without a change here.
    for (const auto& name : eng::CodeSprites::names()) {
        const eng::CodeSprite s = eng::CodeSprites::Get(name);
        ASSERT_TRUE(s) << name;
        const eng::Texture* t = eng::TextureStore::Get(s.texture);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(glm::ivec2(t->width, t->height), s.size) << name;
        int opaque = 0, partial = 0;
        std::set<std::uint32_t> colours;
        // Four bytes per pixel, with alpha as the last. Every pixel is counted as opaque, partly
        // covered or empty.
        for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
            const int a = t->rgba[i + 3];
            if (a == 255)
                ++opaque;
            else if (a > 0)
                ++partial;
            // Empty pixels are left out because their colour is never seen. The three channels are
            // packed into one number so that the set counts distinct colours.
            if (a > 0) colours.insert(t->rgba[i] << 16 | t->rgba[i + 1] << 8 | t->rgba[i + 2]);
        }
        const int pixels = t->width * t->height;
        EXPECT_GT(opaque, pixels / 10) << name << ": the shape covers a real part of the picture";
        EXPECT_LT(opaque, pixels) << name << ": the shape has a transparent surround";
        EXPECT_GT(partial, 50) << name << ": edges are anti-aliased";
        // rfind with position 0 can match only at the start, so this is a prefix test.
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

    // Kept by value, so the old texture id is still there to compare after the store is cleared.
    const auto before = eng::CodeSprites::Get("circle");
    EXPECT_EQ(eng::CodeSprites::Get("circle").texture, before.texture);  // made once
    eng::TextureStore::Clear();
    const auto after = eng::CodeSprites::Get("circle");
    ASSERT_NE(eng::TextureStore::Get(after.texture), nullptr);
    // The refilled sprite gets a new id, so a sprite fetched before the clearing does not name the
    // new texture. Callers have to ask Get again.
    EXPECT_NE(after.texture, before.texture);
}

TEST(CodeSprites, AGameRegistersItsOwnPicturesAndCanRedrawOne) {
    auto square = [](int size) {
        // The recipe runs later, after square has returned, so it holds size by value.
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

// The fills that pass over runs of pixels far outside or deep inside a shape paint the very bytes of
// the plain fill that asks the distance at every pixel of the box: turned or not, crisp or soft, with
// shapes that reach past the canvas's edges and polygons with slivers.
TEST(VectorCanvas, SkippingFillsPaintWhatThePlainFillPaints) {
    using eng::VectorCanvas;
    using Sdf = std::function<float(glm::vec2)>;
    // 80 wide and at most 2 high, so there is hardly any inside to skip over.
    const std::vector<glm::vec2> sliver = {{10, 10}, {90, 11}, {50, 12}};
    const std::vector<glm::vec2> star = {{48, 2},  {60, 36}, {96, 38}, {66, 58}, {78, 94},
                                         {48, 72}, {18, 94}, {30, 58}, {0, 38},  {36, 36}};
    // Each case describes one shape twice: as a box and distance function for the plain fill, and
    // as a call to the fill under test. Both must be kept in step, or the comparison fails for the
    // wrong reason.
    struct Case {
        const char* name;
        glm::vec2 lo, hi;
        Sdf sdf;
        std::function<void(VectorCanvas&, const VectorCanvas::Paint&, float)> fast;
    };
    const std::vector<Case> cases = {
        {"circle",
         {-20, 8},
         {60, 88},
         [](glm::vec2 p) {
             return eng::SdCircle(p, {20, 48}, 40);
         },
         [](VectorCanvas& c, const VectorCanvas::Paint& paint, float soft) {
             // The circle spans x from 20 - 40 = -20 to 60, so a part of it is off the canvas to
             // the left.
             c.FillCircle({20, 48}, 40, paint, soft);
         }},
        {"rounded box",
         {12, 20},
         {90, 70},
         [](glm::vec2 p) {
             return eng::SdRoundedRect(p, {12, 20}, {90, 70}, 14);
         },
         [](VectorCanvas& c, const VectorCanvas::Paint& paint, float soft) {
             c.FillRoundedRect({12, 20}, {90, 70}, 14, paint, soft);
         }},
        {"star",
         {0, 2},
         {96, 94},
         [&star](glm::vec2 p) { return eng::SdPolygon(p, star); },
         [&star](VectorCanvas& c, const VectorCanvas::Paint& paint, float) { c.FillPolygon(star, paint); }},
        {"sliver",
         {10, 10},
         {90, 12},
         [&sliver](glm::vec2 p) { return eng::SdPolygon(p, sliver); },
         [&sliver](VectorCanvas& c, const VectorCanvas::Paint& paint, float) {
             c.FillPolygon(sliver, paint);
         }},
        {"ring",
         {10, 10},
         {90, 90},
         [](glm::vec2 p) {
             // A ring of radius 34 and width 6 covers distances 31 to 37 from the centre, which is
             // 3 either side of the circle line.
             return std::abs(eng::SdCircle(p, {50, 50}, 34)) - 3.0f;
         },
         [](VectorCanvas& c, const VectorCanvas::Paint& paint, float) {
             c.FillRing({50, 50}, 34, 6, paint);
         }},
        {"distance",
         {0, 0},
         {96, 96},
         [](glm::vec2 p) {
             // The larger of two distances is the overlap of two shapes: here a thick line of
             // radius 9, cut off to the left of x = 30.
             return std::max(eng::SdSegment(p, {8, 80}, {88, 20}) - 9.0f, 30.0f - p.x);
         },
         [](VectorCanvas& c, const VectorCanvas::Paint& paint, float soft) {
             c.FillDistance(
                 {0, 0}, {96, 96},
                 [](glm::vec2 p) {
                     return std::max(eng::SdSegment(p, {8, 80}, {88, 20}) - 9.0f, 30.0f - p.x);
                 },
                 paint, soft);
         }},
    };
    // The colour changes across the canvas, so a run painted with a single colour would show up as
    // a difference.
    const VectorCanvas::Paint paint =
        VectorCanvas::LinearGradient({0, 0}, glm::vec4(1, 0.2f, 0, 0.9f), {96, 96}, glm::vec4(0, 0.4f, 1, 1));
    for (const Case& k : cases)
        for (float angle : {0.0f, 0.7f})
            for (float soft : {1.0f, 7.0f}) {
                // These three fills are called without a softness, so they are compared only at 1.
                // That makes 3 * 2 * 2 + 3 * 2 = 18 comparisons.
                const bool softens = k.name != std::string("star") && k.name != std::string("sliver") &&
                                     k.name != std::string("ring");
                if (soft > 1.0f && !softens) continue;
                VectorCanvas plain(96, 96), fast(96, 96);
                for (VectorCanvas* c : {&plain, &fast}) {
                    c->FillCircle(
                        {48, 48}, 30,
                        VectorCanvas::Solid(glm::vec4(0.2f, 0.8f, 0.3f, 0.6f)));  // something under it
                    // The rotation is set after the background circle, so it turns only the shape
                    // being compared.
                    c->SetRotation(angle, {40, 52});
                }
                plain.FillSdf(k.lo, k.hi, k.sdf, paint, soft);
                k.fast(fast, paint, soft);
                // Compared as a plain truth value, so a failure prints the case and not two whole
                // canvases of bytes.
                EXPECT_TRUE(plain.Pixels() == fast.Pixels())
                    << k.name << " turned " << angle << " softness " << soft;
            }
}

// A picture painted in the background is painted once however many ask for it at the same time, and
// each gets the same bytes, whether the worker or an asker paints it.
TEST(CodeSprites, ABackgroundPaintingIsPaintedOnceForEveryAsker) {
    INK_SKIP_ON_WEB("no threads");
    // Atomic because the painting may run on the worker or on any of the asking threads.
    std::atomic<int> paints{0};
    auto painting = eng::BackgroundPainting::Start([&paints] {
        ++paints;
        eng::VectorCanvas c(32, 32);
        c.FillCircle({16, 16}, 12, eng::VectorCanvas::Solid(glm::vec4(1, 0.5f, 0, 1)));
        return c;
    });
    std::vector<const eng::PaintedSprite*> got(4, nullptr);
    std::vector<std::thread> askers;
    // Each thread writes only its own slot of a vector that never grows, so no lock is needed. The
    // index is captured by value because the loop goes on changing it.
    for (std::size_t i = 0; i < got.size(); ++i) askers.emplace_back([&, i] { got[i] = &painting->Get(); });
    for (auto& t : askers) t.join();
    // Equal addresses show that every asker got the same finished picture, not an equal copy.
    for (const auto* g : got) EXPECT_EQ(g, &painting->Get());
    EXPECT_EQ(painting->Get().width, 32);
    EXPECT_EQ(painting->Get().rgba.size(), 32u * 32u * 4u);
    // Background work must be over before counting, or a late second painting would be missed. The
    // recipe also refers to the local counter, which has to outlive it.
    eng::WaitForBackgroundWork();
    EXPECT_EQ(paints.load(), 1);
}

}  // namespace
