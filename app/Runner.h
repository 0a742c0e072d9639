#pragma once
#include "app/Options.h"

namespace ink::app {

// Builds the engine and the main scene, then runs frames until done; returns the exit code.
int Run(const Options& options);

}  // namespace ink::app
