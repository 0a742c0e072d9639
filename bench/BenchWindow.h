#pragma once
// The portrait window the frame benchmarks draw into (720x1280 unless asked otherwise) under SDL's
// offscreen driver (unless SDL_VIDEODRIVER says otherwise), vsync off so the wait is not counted, no
// sound.
#include <stdlib.h>

#include <memory>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/window/WindowedPlatform.h"

namespace bench {

// Null when no OpenGL window could be had. A negative msaaSamples keeps the window's own choice.
inline std::unique_ptr<eng::WindowedPlatform> StartWindow(eng::Engine& engine, int msaaSamples = -1,
                                                          int width = 720, int height = 1280) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::Log::SetQuiet(true);
    eng::PlatformSettings settings;
    settings.window.width = width;
    settings.window.height = height;
    settings.window.vsync = false;
    settings.sound = false;
    if (msaaSamples >= 0) settings.window.msaaSamples = msaaSamples;
    return eng::WindowedPlatform::Start(engine, settings);
}

}  // namespace bench
