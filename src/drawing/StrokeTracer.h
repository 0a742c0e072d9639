#pragma once
// Self-play's finger: a template traced over the drawing panel as a hand would, one pointer
// position per frame. The template's lines are fitted into the panel, followed one after another
// (a closed line back to its start) at an even pace, and shaken by a slow wobble and a little
// jitter, so no two traces score alike.
#include <glm/glm.hpp>
#include <vector>

#include "src/drawing/DrawPanel.h"
#include "src/drawing/gesture/GesturePattern.h"

namespace ink {

struct TraceStyle {
    int points = 70;           // pointer positions, one per frame
    float size = 0.7f;         // the template's longer side, as a share of the panel's shorter side
    glm::vec2 shift{0.0f};     // where the centre sits, as a share of the free room either side
    float wobble = 0.04f;      // slow sway, as a share of the size
    float wobbleTurns = 2.0f;  // sways along the whole stroke
    float wobblePhase = 0.0f;  // radians
    float jitter = 0.005f;     // shake per point, as a share of the size
};

class StrokeTracer {
public:
    // A style drawn from self-play's own dice: from a steady hand to a shaky one.
    static TraceStyle RandomStyle();
    // Window-pixel pointer positions, all on the panel. Empty for a template without points or an
    // unusable panel.
    static std::vector<glm::vec2> Trace(const GesturePattern& pattern, const DrawPanel& panel,
                                        const TraceStyle& style);
};

}  // namespace ink
