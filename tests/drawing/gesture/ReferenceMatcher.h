#pragma once
// A plain, unoptimised transcription of the matching rules, to check the recognizer's tables
// and threads against. Single-threaded; the earlier template wins a tie.
#include <memory>
#include <vector>

#include "src/drawing/gesture/GestureData.h"
#include "src/drawing/gesture/GesturePattern.h"
#include "src/drawing/gesture/Score.h"

namespace ink::reference {

struct Match {
    int index = -1;
    Score score = Score::MaxDistance();
};

GestureData Normalize(const GestureData& data, bool normalizeScale);
Score Compare(const GestureData& drawing, const GestureData& pattern, bool useLinesDirections);
Match Search(const GestureData& drawing, const std::vector<std::shared_ptr<const GesturePattern>>& patterns,
             bool normalizeScale);

}  // namespace ink::reference
