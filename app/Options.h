#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ink::app {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes (or, headless, until self-play is done)
    bool autoplay = false;
    std::string autoplayStyle = "normal";  // normal, still (draws, then stands) or newcomer
    int layoutCheckEvery = 0;               // self-play checks the screens' texts every N frames (0: never)
    std::optional<std::uint64_t> seed;
    std::string saveDir;
    bool offline = false;
    std::string analyticsUrl;  // also send analytics events to this collector
    std::string screenshot;
    // Frames to capture on the way (frame numbers count from 1).
    struct Shot {
        long frame = 0;
        std::string file;
    };
    std::vector<Shot> screenshotsAt;
    // Each windowed frame advances 1/60 s of game time however long it takes to draw, so a windowed
    // run with a seed is as repeatable as a headless one.
    bool fixedStep = false;
    int windowWidth = 540;  // the window's size in points, portrait by default
    int windowHeight = 960;
    std::string record;  // write the run's recording to this file
    std::string replay;  // play this recording back and check it
    // A test's way to crash the game on a frame: with a fatal signal, or with an uncaught exception.
    long crashAtFrame = 0;
    bool crashByException = false;
    // --date: the local date the game starts from (it runs on from there); checked, "" when unset.
    std::string date;
    bool ragdollDemo = false;
    bool renderDemo = false;
    int solverThreads = 0;  // the physics' solver threads (1 or 2; 0: the default)
};

struct ParseResult {
    Options options;
    int exitCode = -1;  // >= 0: exit now with this code (help printed, or a bad option)
};

ParseResult ParseOptions(int argc, char** argv);
const char* Usage();

}  // namespace ink::app
