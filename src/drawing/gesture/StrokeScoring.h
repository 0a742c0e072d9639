#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

#include "src/drawing/gesture/RecognitionResult.h"
#include "src/drawing/gesture/Recognizer.h"

namespace ink {

// The two game settings that scale down the score of a very short stroke.
struct StrokeScoreSettings {
    int minPointsAmountForGoodWeapon = 50;
    float smallAmountMultiplier = 0.3f;
};

struct StrokeScore {
    float accuracy = 0.0f;          // what the match applies, in [0, 1]
    RecognitionResult recognition;  // the matcher's answer; no pattern for an empty stroke
};

// Scores the raw stroke of the drawing panel as one open line. A tap (no points) never reaches
// the matcher and scores 0; a stroke with fewer than minPointsAmountForGoodWeapon points has its
// accuracy multiplied by smallAmountMultiplier.
StrokeScore ScoreStroke(const Recognizer& recognizer, std::span<const glm::vec2> points,
                        const StrokeScoreSettings& settings);
// The same for the line renderer's positions; z is ignored.
StrokeScore ScoreStroke(const Recognizer& recognizer, std::span<const glm::vec3> positions,
                        const StrokeScoreSettings& settings);

}  // namespace ink
