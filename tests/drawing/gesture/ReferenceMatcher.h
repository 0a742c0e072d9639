#pragma once
// A plain, unoptimised transcription of the matching rules, to check the recognizer's tables
// and threads against. Single-threaded; the earlier template wins a tie. It uses none of the
// matcher's own code (only its input types), so a change to a rule shows up as a disagreement.
#include <memory>
#include <vector>

#include "src/drawing/gesture/GestureData.h"
#include "src/drawing/gesture/GesturePattern.h"

namespace ink::reference {

// The three summed distances and their blend.
struct Distances {
    float positionDistance = 0.0f;
    float curvatureDistance = 0.0f;
    float angleDistance = 0.0f;
    // Position counts four times, curvature and angle once; each stops counting at 50.
    float score() const;
    static Distances Max();
};

struct Match {
    int index = -1;
    Distances score = Distances::Max();
};

GestureData NormalizeDrawing(const GestureData& data, bool normalizeScale);
Distances Compare(const GestureData& drawing, const GestureData& pattern, bool useLinesDirections);
Match Search(const GestureData& drawing, const std::vector<std::shared_ptr<const GesturePattern>>& patterns,
             bool normalizeScale);

}  // namespace ink::reference
