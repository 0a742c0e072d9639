// Windowed smoke tests: a real OpenGL window (SDL's offscreen driver unless the environment
// chooses another), the render demo's picture, a scripted click, and SDL events as the pointer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "content/demos/RenderDemo.h"
#include "engine/app/Engine.h"
#include "engine/render/GlBackend.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlInputSource.h"
#include "engine/window/WindowedPlatform.h"
#include "support/TestEngine.h"

// The OpenGL driver is loaded and unloaded at run time and keeps allocations the leak checker can no
// longer attribute; leak checking is off for this binary only (address checking stays on).
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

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
        ASSERT_NE(platform, nullptr) << "no OpenGL window could be opened";
    }
    void TearDown() override {
        platform.reset();
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    eng::ScriptedInput& Script() {
        auto input = std::make_unique<eng::ScriptedInput>();
        auto* raw = input.get();
        raw->SetScreenSize(glm::vec2(platform->window().drawableSize()));
        engine->SetInputSource(std::move(input));
        return *raw;
    }
    std::vector<std::uint8_t> Pixels(glm::ivec2& size) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(platform->renderer().ReadPixels(size, rgba));
        return rgba;
    }
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::WindowedPlatform> platform;
    test::TempDir dir;
};

std::size_t DistinctColours(const std::vector<std::uint8_t>& rgba) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return colours.size();
}

// How many pixels differ between two pictures inside a rectangle given in window pixels (bottom-left origin).
int ChangedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, glm::ivec2 size,
                  glm::vec4 rect) {
    int changed = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.w); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.z); ++x) {
            const std::size_t i = (static_cast<std::size_t>(size.y - 1 - y) * size.x + x) * 4;
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
        }
    }
    return changed;
}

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

// Multisampling is for a GPU: a software renderer would shade every sample on the processor.
TEST_F(WindowTest, ASoftwareRendererGetsNoMultisamplingAndStartsUnpaused) {
    for (const auto& [name, software] :
         std::vector<std::pair<const char*, bool>>{{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                                                   {"softpipe", true},
                                                   {"Software Rasterizer", true},
                                                   {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                                                   {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
                                                   {"", false}})
        EXPECT_EQ(eng::Window::IsSoftwareRenderer(name), software) << name;

    Start();
    const eng::Window& window = platform->window();
    EXPECT_FALSE(window.renderer().empty());
    if (eng::Window::IsSoftwareRenderer(window.renderer())) {
        EXPECT_EQ(window.samples(), 0) << window.renderer();
    }
    Frames(3);
    EXPECT_FALSE(engine->paused());
}

TEST_F(WindowTest, MouseAndTouchAreOnePointerInPixelsFromTheBottomLeft) {
    Start(540, 960);
    auto* source = dynamic_cast<eng::SdlInputSource*>(engine->inputSource());
    ASSERT_NE(source, nullptr);
    const glm::vec2 pixels = glm::vec2(platform->window().drawableSize());
    const glm::vec2 scale = pixels / glm::vec2(platform->window().size());

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    source->HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    source->HandleEvent(e);
    Frames(1);
    EXPECT_TRUE(eng::Input::GetPointerDown());
    EXPECT_TRUE(eng::Input::GetPointer());
    EXPECT_EQ(eng::Input::pointerPosition(), glm::vec2(100 * scale.x, pixels.y - 200 * scale.y));
    EXPECT_EQ(eng::Input::screenSize(), pixels);
    Frames(1);  // the release comes a frame later, so even a quick tap is seen held
    EXPECT_TRUE(eng::Input::GetPointerUp());
    EXPECT_FALSE(eng::Input::GetPointer());

    // A finger: normalised coordinates; mouse events made from touches are ignored.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    source->HandleEvent(f);
    SDL_Event fake{};
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    source->HandleEvent(fake);
    SDL_Event second = f;
    second.tfinger.fingerId = 8;  // a second finger is not the pointer
    second.tfinger.x = 0.9f;
    source->HandleEvent(second);
    Frames(1);
    EXPECT_TRUE(eng::Input::GetPointerDown());
    EXPECT_NEAR(eng::Input::pointerPosition().x, 0.25f * pixels.x, 0.5f);
    EXPECT_NEAR(eng::Input::pointerPosition().y, 0.25f * pixels.y, 0.5f);
    f.type = SDL_FINGERUP;
    source->HandleEvent(f);
    Frames(2);
    EXPECT_FALSE(eng::Input::GetPointer());
}

TEST_F(WindowTest, FocusAndMinimisingPauseAndCloseQuits) {
    Start();
    auto* source = dynamic_cast<eng::SdlInputSource*>(engine->inputSource());
    ASSERT_NE(source, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform->window().handle());
    struct Step {
        Uint8 event;
        bool paused;
    };
    for (const Step s : {Step{SDL_WINDOWEVENT_FOCUS_LOST, true}, Step{SDL_WINDOWEVENT_FOCUS_GAINED, false},
                         Step{SDL_WINDOWEVENT_MINIMIZED, true}, Step{SDL_WINDOWEVENT_FOCUS_LOST, true},
                         Step{SDL_WINDOWEVENT_RESTORED, true}, Step{SDL_WINDOWEVENT_FOCUS_GAINED, false}}) {
        e.window.event = s.event;
        source->HandleEvent(e);
        EXPECT_EQ(engine->paused(), s.paused) << "after window event " << int(s.event);
    }
    // Another window's events (one dropped while the mode was chosen) leave the game running.
    SDL_Event other = e;
    other.window.windowID = e.window.windowID + 1;
    other.window.event = SDL_WINDOWEVENT_HIDDEN;
    source->HandleEvent(other);
    EXPECT_FALSE(engine->paused());
    e.type = SDL_QUIT;
    source->HandleEvent(e);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(engine->paused());  // quitting pauses first
}

TEST_F(WindowTest, TheEngineMayOutliveTheWindow) {
    Start();
    ink::BuildRenderDemo(engine->scene());
    Frames(2);
    auto* render = &platform->renderer();
    platform.reset();
    Frames(2);  // draws nowhere, reads the scripted input again
    EXPECT_FALSE(render->SaveScreenshot((dir.path() / "gone.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.png"));
}

}  // namespace
