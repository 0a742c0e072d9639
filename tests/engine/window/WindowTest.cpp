// Windowed smoke tests: a real OpenGL window (SDL's offscreen driver unless the environment
// chooses another), the render demo's picture, a scripted click, and SDL events as the pointer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/render/GlBackend.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlInputSource.h"
#include "engine/window/WindowedPlatform.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"
#include "support/WindowTest.h"

// The OpenGL driver is loaded and unloaded at run time and keeps allocations the leak checker can no
// longer attribute; leak checking is off for this binary only (address checking stays on).
extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

using test::WindowTest;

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
    engine->scene().CreateObject("Camera")->AddComponent<eng::Camera>();
    Frames(2);
    auto* render = &platform->renderer();
    platform.reset();
    Frames(2);  // draws nowhere, reads the scripted input again
    EXPECT_FALSE(render->SaveScreenshot((dir.path() / "gone.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone.png"));
}

}  // namespace
