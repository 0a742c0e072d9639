#pragma once
// inkbrawl-sim's program: parse the command line, play the matches on the workers, print the table.
#include "src/sim/SimMatch.h"

namespace ink::sim {

int SimMain(int argc, char** argv, const GameHooks& hooks);

}  // namespace ink::sim
