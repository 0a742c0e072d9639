#include "engine/render/RenderSettings.h"

#include "engine/app/Engine.h"

namespace eng {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddShutdownHook([] { RenderSettings::Reset(); });
    }
    return settings;
}

void RenderSettings::Reset() {
    Get() = RenderSettings{};
}

}  // namespace eng
