// The real program in a real window (SDL's offscreen driver: EGL on the software renderer), playing
// itself through the menu into a match, with screenshots at chosen frames. Each picture is checked for
// what a player would see at that moment. --fixed-step makes every frame 1/60 s of game time, so the
// frames land at the same moments however slowly the software renderer draws.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// A screenshot as RGBA rows from the top, read with window coordinates (origin bottom-left).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool Load(const fs::path& file) { return eng::ReadPng(file.string(), width, height, rgba); }
    std::array<int, 3> At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The share of pixels in a rectangle (fractions of the window, bottom-left origin) near a colour.
    float Share(float x0, float y0, float x1, float y1, std::array<int, 3> colour, int tolerance = 12) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x, ++all) {
                const auto c = At(x, y);
                if (std::abs(c[0] - colour[0]) <= tolerance && std::abs(c[1] - colour[1]) <= tolerance &&
                    std::abs(c[2] - colour[2]) <= tolerance)
                    ++hits;
            }
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    int Count(const std::function<bool(std::array<int, 3>)>& match) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }
};

constexpr std::array<int, 3> kTeal{0x2E, 0xC4, 0xB6};
constexpr std::array<int, 3> kWhite{0xFF, 0xFF, 0xFF};
constexpr std::array<int, 3> kSkyTop{0x7E, 0xC8, 0xF2};

// The software GL driver keeps allocations the leak checker cannot attribute, so a sanitizer build
// runs the windowed program with address checks but without the leak report.
int RunGame(const std::string& arguments, std::string& output) {
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " INKBRAWL_BINARY_DIR "/inkbrawl " +
        arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where the START button is in a 540x960 window: 320x90 pixels, centred, its lower edge 130 up. Only
// its upper part is read: the match's teal DRAW button reaches 146 pixels up.
constexpr float kStartX0 = 110.0f / 540, kStartX1 = 430.0f / 540;
constexpr float kStartY0 = 152.0f / 960, kStartY1 = 218.0f / 960;

TEST(WindowedPlayTest, SelfPlayGoesFromTheMenuThroughTheWaitTheTutorialAndTheCountdownIntoTheFight) {
    test::TempDir dir;
    struct Shot {
        int frame;
        const char* name;
        std::function<void(const Picture&)> check;
    };
    const std::vector<Shot> shots = {
        // The menu, before self-play's finger comes down: the teal START button with its white
        // label over the arena.
        {20, "menu",
         [](const Picture& p) {
             EXPECT_GT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.5f);
             EXPECT_GT(p.Share(0.35f, kStartY0, 0.65f, kStartY1, kWhite, 40), 0.05f);
         }},
        // Waiting for the opponent: START has gone, the wait popup's white panel is in the middle.
        {100, "wait",
         [](const Picture& p) {
             EXPECT_LT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.05f);
             EXPECT_GT(p.Share(0.2f, 0.42f, 0.8f, 0.58f, kWhite), 0.6f);
         }},
        // The first match of a new player opens with the explanation on its white panel.
        {200, "tutorial",
         [](const Picture& p) { EXPECT_GT(p.Share(0.15f, 0.3f, 0.85f, 0.7f, kWhite), 0.6f); }},
        // The countdown over the arena once self-play has closed the explanation and drawn: its
        // white words in the middle, the sky bright again (no dimmer), no START.
        {360, "countdown",
         [](const Picture& p) {
             EXPECT_GT(p.Share(0.15f, 0.54f, 0.85f, 0.585f, kWhite, 40), 0.15f);
             EXPECT_GT(p.Share(0.0f, 0.9f, 1.0f, 1.0f, kSkyTop, 16), 0.7f);
             EXPECT_LT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.05f);
         }},
        // The fight: the match's DRAW button at the bottom, the player's blue fighter on the arena.
        {520, "fight",
         [](const Picture& p) {
             EXPECT_GT(p.Share(0.25f, 70.0f / 960, 0.75f, 135.0f / 960, kTeal), 0.5f);
             EXPECT_LT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.05f);
             EXPECT_GT(p.Share(0.0f, 0.9f, 1.0f, 1.0f, kSkyTop, 16), 0.7f);
             EXPECT_GT(p.Count([](std::array<int, 3> c) { return c[2] > 150 && c[1] < 150 && c[0] < 100; }),
                       300);
         }},
    };
    std::string args = "--fixed-step --autoplay --seed 11 --frames 530 --save-dir " + dir.path().string();
    for (const Shot& s : shots)
        args += " --screenshot-at " + std::to_string(s.frame) + ":" + (dir.path() / s.name).string() + ".png";
    std::string output;
    ASSERT_EQ(RunGame(args, output), 0) << output;
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        Picture picture;
        ASSERT_TRUE(picture.Load(dir.path() / (std::string(s.name) + ".png"))) << output;
        ASSERT_EQ(picture.width, 540);
        ASSERT_EQ(picture.height, 960);
        s.check(picture);
    }
}

}  // namespace
