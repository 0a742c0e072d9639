#include <gtest/gtest.h>

#include <vector>

#include "content/demos/RenderDemo.h"
#include "engine/render/PngFile.h"
#include "support/WindowTest.h"

// The OpenGL driver is loaded and unloaded at run time and keeps allocations the leak checker can no
// longer attribute; leak checking is off for this binary only (address checking stays on).
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

using test::ChangedPixels;
using test::DistinctColours;
using test::WindowTest;

TEST_F(WindowTest, TheDemoRendersAPictureWithManyColoursAndSavesIt) {
    Start();
    ink::BuildRenderDemo(engine->scene());
    Frames(10);
    const auto& stats = platform->renderer().stats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_GT(stats.meshDraws, 20);
    EXPECT_GT(stats.particles, 10);
    EXPECT_GE(stats.lineDraws, 2);
    EXPECT_EQ(stats.shadows, 2);
    EXPECT_GT(stats.overlayTriangles, 200u);  // panels, icons and text

    const auto path = (dir.path() / "demo.png").string();
    ASSERT_TRUE(platform->SaveScreenshot(path));
    int w = 0, h = 0;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(eng::ReadPng(path, w, h, png));
    EXPECT_EQ(glm::ivec2(w, h), platform->window().drawableSize());
    // Sky, platform, fighters, shading, anti-aliased edges and text: a real picture, not a flat fill.
    EXPECT_GT(DistinctColours(png), 2000u);
    // The sky gradient is at the top and the look's colours are in it: the sky blue near the top edge.
    const std::size_t top = (static_cast<std::size_t>(h) / 40 * w + w / 2) * 4;
    EXPECT_GT(png[top + 2], png[top]);  // more blue than red
}

TEST_F(WindowTest, AScriptedClickOnTheButtonChangesTheCountOnScreen) {
    Start();
    const ink::RenderDemoScene demo = ink::BuildRenderDemo(engine->scene());
    eng::ScriptedInput& input = Script();
    Frames(3);
    glm::ivec2 size{0};
    const auto before = Pixels(size);
    const glm::vec4 button = ink::RenderDemoController::ButtonRect(glm::vec2(size));
    const glm::vec2 centre((button.x + button.z) * 0.5f, (button.y + button.w) * 0.5f);
    // The counter text in the middle of the button.
    const glm::vec4 textArea(button.x + 20, button.y + 10, button.z - 20, button.w - 10);

    input.Press(centre);
    input.Release();
    Frames(3);
    EXPECT_EQ(demo.controller->clicks(), 1);
    const auto after = Pixels(size);
    EXPECT_GT(ChangedPixels(before, after, size, textArea), 30);
    // Outside the button the overlay did not change (the scene moves, so look at the top panels).
    const glm::vec4 coinPanel(40, size.y - 90, 200, size.y - 60);
    EXPECT_EQ(ChangedPixels(before, after, size, coinPanel), 0);

    // A press that starts off the button and ends on it is no click.
    input.Press({10, 10});
    Frames(1);
    input.Move(centre);
    input.Release();
    Frames(4);
    EXPECT_EQ(demo.controller->clicks(), 1);
}

}  // namespace
