/*
 * Gives a test a real OpenGL window around an engine with a manual clock, and measures the
 * pictures it draws. Start() comes first, since engine and platform are null until then. Script()
 * can then replace the input, Frames() steps the engine by sixtieths of a second, and Pixels()
 * reads the picture back for the two counting functions at the end.
 */
#pragma once
// A real window (SDL's offscreen driver, no display needed) around a test engine, and picture helpers.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/WindowedPlatform.h"
#include "support/TestEngine.h"

namespace test {

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No display is needed: EGL without an X server. An explicit choice in the environment wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void Start(int width = 540, int height = 960) {
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        eng::PlatformSettings settings;
        settings.window.width = width;
        settings.window.height = height;
        platform = eng::WindowedPlatform::Start(*engine, settings);
        // A fatal assertion leaves only Start(), not the test that called it.
        ASSERT_NE(platform, nullptr) << "no OpenGL window could be opened";
    }
    void TearDown() override {
        // The platform was started on this engine, so it goes first.
        platform.reset();
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    eng::ScriptedInput& Script() {
        auto input = std::make_unique<eng::ScriptedInput>();
        auto* raw = input.get();
        // Uses the size of the drawable, which can differ from the window's on a dense display.
        // The raw pointer stays good after the move because the engine then owns the input, until
        // another source replaces it.
        raw->SetScreenSize(glm::vec2(platform->window().drawableSize()));
        engine->SetInputSource(std::move(input));
        return *raw;
    }
    // Fills size along with the bytes, four to a pixel. A failed read marks the test as failed but
    // still returns.
    std::vector<std::uint8_t> Pixels(glm::ivec2& size) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(platform->renderer().ReadPixels(size, rgba));
        return rgba;
    }
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::WindowedPlatform> platform;
    test::TempDir dir;
};

inline std::size_t DistinctColours(const std::vector<std::uint8_t>& rgba) {
    std::set<std::uint32_t> colours;
    // Alpha is left out, so pixels that differ only in alpha count as one colour.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return colours.size();
}

// How many pixels differ between two pictures inside a rectangle given in window pixels (bottom-left origin).
inline int ChangedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, glm::ivec2 size,
                  glm::vec4 rect) {
    int changed = 0;
    // The rectangle is left, bottom, right, top, with the last two excluded. It must lie inside
    // both pictures, as nothing here checks the index.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.w); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.z); ++x) {
            // The bytes start with the top row while y counts from the bottom, so the row is
            // flipped: in a 540 by 960 picture, y = 0 is row 959, and the pixel at x = 10 starts
            // at (959 x 540 + 10) x 4 = 2071480.
            const std::size_t i = (static_cast<std::size_t>(size.y - 1 - y) * size.x + x) * 4;
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
        }
    }
    return changed;
}

}  // namespace test
