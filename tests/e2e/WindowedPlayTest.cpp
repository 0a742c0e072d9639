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
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "PlayLog.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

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
int RunGame(const std::string& arguments, std::string& output, const std::string& environment = "") {
    const std::string command =
        environment + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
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
    INK_SKIP_ON_WEB("it starts the desktop game in a window");
    test::TempDir dir;
    struct Shot {
        int frame;
        const char* name;
        std::function<void(const Picture&)> check;
    };
    const std::vector<Shot> shots = {
        // The menu once the loading cover has lifted, before self-play's finger comes down: the teal
        // START button with its white label over the arena.
        {55, "menu",
         [](const Picture& p) {
             EXPECT_GT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.5f);
             EXPECT_GT(p.Share(0.35f, kStartY0, 0.65f, kStartY1, kWhite, 40), 0.05f);
         }},
        // Waiting for the opponent: START has gone, the wait popup's white panel is in the middle.
        {140, "wait",
         [](const Picture& p) {
             EXPECT_LT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.05f);
             EXPECT_GT(p.Share(0.2f, 0.42f, 0.8f, 0.58f, kWhite), 0.6f);
         }},
        // The first match of a new player opens with the explanation on its white panel.
        {240, "tutorial",
         [](const Picture& p) { EXPECT_GT(p.Share(0.15f, 0.3f, 0.85f, 0.7f, kWhite), 0.6f); }},
        // The countdown over the arena once self-play has closed the explanation and drawn: its
        // white words in the upper third above the fighters, the sky bright again (no dimmer), no START.
        {400, "countdown",
         [](const Picture& p) {
             EXPECT_GT(p.Share(0.3f, 0.675f, 0.7f, 0.715f, kWhite, 40), 0.15f);
             EXPECT_GT(p.Share(0.0f, 0.9f, 1.0f, 1.0f, kSkyTop, 16), 0.7f);
             EXPECT_LT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.05f);
         }},
        // The fight: the match's DRAW button at the bottom, the player's blue fighter on the arena.
        {560, "fight",
         [](const Picture& p) {
             EXPECT_GT(p.Share(0.25f, 70.0f / 960, 0.75f, 135.0f / 960, kTeal), 0.5f);
             EXPECT_LT(p.Share(kStartX0, kStartY0, kStartX1, kStartY1, kTeal), 0.05f);
             EXPECT_GT(p.Share(0.0f, 0.9f, 1.0f, 1.0f, kSkyTop, 16), 0.7f);
             EXPECT_GT(p.Count([](std::array<int, 3> c) { return c[2] > 150 && c[1] < 150 && c[0] < 100; }),
                       300);
         }},
    };
    std::string args = "--fixed-step --autoplay --seed 11 --frames 570 --save-dir " + dir.path().string();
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

// The player's blue fighter, lit or in shade (not the paler sky): enough of it on screen to be seen,
// standing or lying.
bool PlayerInPicture(const Picture& p) {
    return p.Count([](std::array<int, 3> c) {
               return c[2] > 150 && c[2] > c[0] + 60 && c[1] < 170 && c[0] < 120;
           }) > 150;
}
// The match's teal DRAW button at the bottom centre: the fight is on.
bool InFight(const Picture& p) {
    return p.Share(0.25f, 70.0f / 960, 0.75f, 135.0f / 960, kTeal) > 0.5f;
}
// The result header's banner, gold for a win and grey for a loss, in the upper third.
bool ResultShown(const Picture& p) {
    constexpr std::array<int, 3> kWinBanner{0xFF, 0xC9, 0x3C}, kLoseBanner{0x8D, 0x99, 0xAE};
    return p.Share(0.15f, 0.72f, 0.85f, 0.78f, kWinBanner, 30) > 0.4f ||
           p.Share(0.15f, 0.72f, 0.85f, 0.78f, kLoseBanner, 30) > 0.4f;
}

// Three matches in a row as a player plays them, the pointer's taps going through the window's own
// events: menu, START, drawing, fight, result, claim (plainly, then by video), menu. The camera keeps
// the player's fighter in the picture in every fight frame, and the save holds what the screens
// showed.
TEST(WindowedPlayTest, ThreeMatchesInARowKeepThePlayerInThePictureAndPayWhatTheResultsShowed) {
    INK_SKIP_ON_WEB("it starts the desktop game in a window");
    test::TempDir dir;
    const playlog::OnlyResultsPay content;
    constexpr int kFrames = 6600, kFirstShot = 240, kEvery = 40;
    std::string args = "--fixed-step --autoplay --seed 11 --frames " + std::to_string(kFrames) + " --save-dir " +
                       (dir.path() / "save").string();
    for (int f = kFirstShot; f <= kFrames; f += kEvery)
        args += " --screenshot-at " + std::to_string(f) + ":" + (dir.path() / (std::to_string(f) + ".png")).string();
    std::string output;
    ASSERT_EQ(RunGame(args, output, content.Environment()), 0) << output;

    const auto entries = playlog::Read(output);
    const auto matches = playlog::Matches(entries);
    ASSERT_GE(matches.size(), 3u) << output;
    int fightFrames = 0, resultFrames = 0;
    for (int f = kFirstShot; f <= kFrames; f += kEvery) {
        Picture picture;
        ASSERT_TRUE(picture.Load(dir.path() / (std::to_string(f) + ".png"))) << f;
        if (ResultShown(picture)) ++resultFrames;
        // The result screen's NEXT is teal where DRAW was; after a loss the player is gone from it.
        if (!InFight(picture) || ResultShown(picture)) continue;
        ++fightFrames;
        EXPECT_TRUE(PlayerInPicture(picture)) << "the player is out of the picture at frame " << f;
    }
    EXPECT_GE(fightFrames, 15);
    EXPECT_GE(resultFrames, 2);
    EXPECT_GE(playlog::ExpectBarMovesAsShown(entries, playlog::CoinsVideoMultiplier()), 2) << output;
    bool video = false;
    for (const auto& m : matches) video = video || m.byVideo;
    EXPECT_TRUE(video) << "the second result is claimed by video";
    // The bot is in the picture as well: the game's own count of fight frames with both bodies in
    // view. And the drawn weapon pushes: at least one match is won by it.
    const std::regex viewLine(R"(view \d+: fight_frames=(\d+) both_in_view=(\d+))");
    long fightFramesSeen = 0, bothInView = 0;
    std::istringstream lines(output);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, viewLine)) continue;
        fightFramesSeen += std::stol(m[1]);
        bothInView += std::stol(m[2]);
    }
    EXPECT_GT(fightFramesSeen, 0) << output;
    EXPECT_GE(bothInView, fightFramesSeen * 98 / 100) << "the bot is out of the picture too often";
    bool won = false;
    for (const auto& m : matches) won = won || m.win;
    EXPECT_TRUE(won) << output;

    std::ifstream saved(dir.path() / "save" / "default.save");
    const auto save = nlohmann::json::parse(saved);
    const playlog::Menu* last = nullptr;
    for (const auto& e : entries)
        if (e.menu) last = &*e.menu;
    ASSERT_NE(last, nullptr);
    EXPECT_GE(save.value("currency_count_Coins", 0), last->coins);
    int finishes = 0, watched = 0;
    std::ifstream log(dir.path() / "save" / "analytics.jsonl");
    for (std::string l; std::getline(log, l);) {
        if (l.empty()) continue;
        const auto e = nlohmann::json::parse(l);
        finishes += e["event"] == "level_finish" ? 1 : 0;
        watched += e["event"] == "video_ads_watch" && e["params"]["result"] == "watched" ? 1 : 0;
    }
    EXPECT_GE(finishes, static_cast<int>(matches.size()));
    EXPECT_GE(watched, 1);
}

}  // namespace
