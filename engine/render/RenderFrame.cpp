/*
 * Counts what a finished frame will draw by walking its views and the overlay; nothing is drawn or
 * changed.
 */
#include "engine/render/RenderFrame.h"

namespace eng {

RenderStats RenderStats::Of(const RenderFrame& frame) {
    RenderStats s;
    s.cameras = static_cast<int>(frame.views.size());
    for (const auto& v : frame.views) {
        for (const auto* list : {&v.opaque, &v.transparentMeshes}) {
            for (const auto& d : *list) {
                ++s.meshDraws;
                s.meshTriangles += d.mesh->triangleCount();
            }
        }
        for (const auto& b : v.batches) {
            if (b.kind == DynamicKind::Line) {
                ++s.lineDraws;
                // A segment is one quad of two triangles, so 12 indices count as 2 segments;
                // particles use the same six.
                s.lineSegments += static_cast<int>(b.indexCount / 6);
            } else if (b.kind == DynamicKind::Particles) {
                ++s.particleSystems;
                s.particles += static_cast<int>(b.indexCount / 6);
            }
        }
        // Shadows sit in a list of their own, so the loop over batches does not see them.
        s.shadows += static_cast<int>(v.shadows.size());
    }
    s.overlayCommands = static_cast<int>(frame.overlay.commands.size());
    s.overlayTriangles = static_cast<std::uint32_t>(frame.overlay.indices.size() / 3);
    return s;
}

}  // namespace eng
