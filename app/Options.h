#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace ink::app {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes (or, headless, until self-play is done)
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    std::string saveDir;
    bool offline = false;
    std::string screenshot;
    bool ragdollDemo = false;
    bool renderDemo = false;
};

struct ParseResult {
    Options options;
    int exitCode = -1;  // >= 0: exit now with this code (help printed, or a bad option)
};

ParseResult ParseOptions(int argc, char** argv);
const char* Usage();

}  // namespace ink::app
