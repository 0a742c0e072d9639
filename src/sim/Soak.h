#pragma once
// The soak: self-play over many simulated days in one save folder, with the game killed (SIGKILL)
// at random moments and started again. Each start is a fresh process, launched as the program
// launches the game, with the local clock set some hours after the last one; after every stop the
// save folder is checked (SoakCheck). It ends with one summary line and a non-zero exit on a fault.
#include <functional>

namespace ink::sim {

struct SoakHooks {
    // Registers the content, checks the data and builds the main scene under the running engine;
    // false when the game data is broken.
    std::function<bool()> startGame;
};

int SoakMain(int argc, char** argv, const SoakHooks& hooks);

}  // namespace ink::sim
