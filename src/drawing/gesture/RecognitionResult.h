#pragma once
#include <memory>

#include "src/drawing/gesture/GesturePattern.h"
#include "src/drawing/gesture/Score.h"

namespace ink {

class RecognitionResult {
public:
    // The best template, or null when none matched.
    std::shared_ptr<const GesturePattern> gesture;
    // Starts at the worst score so an unfilled result never reads as a good drawing.
    Score score = Score::MaxDistance();
    float recognitionTime = 0.0f;  // seconds, in whole milliseconds
};

}  // namespace ink
