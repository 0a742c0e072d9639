/*
 * Hands out the settings EngineState holds; Reset assigns fresh defaults over them.
 */
#include "engine/render/RenderSettings.h"

#include "engine/app/EngineState.h"

namespace eng {

RenderSettings& RenderSettings::Get() {
    return EngineState<RenderSettings>::Get();
}

void RenderSettings::Reset() {
    Get() = RenderSettings{};
}

}  // namespace eng
