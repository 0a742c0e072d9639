#pragma once
// Gathers what the cameras of a scene see into a RenderFrame: meshes, line ribbons, particles,
// blob shadows and the 2D overlay. No GL here, so it runs (and is tested) headless.
#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"

namespace eng {

class Scene;

class FrameBuilder {
public:
    // Fills frame for a target of the given size (frame is reused to keep its allocations).
    static void Build(Scene& scene, glm::ivec2 size, RenderFrame& frame);
};

}  // namespace eng
