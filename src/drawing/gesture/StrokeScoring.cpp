/*
 * Scores a stroke by wrapping its points as a single open line and matching it with scale
 * normalisation on. The 3D overload only drops z and forwards to the 2D one, so both follow the
 * same rules.
 */
#include "src/drawing/gesture/StrokeScoring.h"

namespace ink {

StrokeScore ScoreStroke(const Recognizer& recognizer, std::span<const glm::vec2> points,
                        const StrokeScoreSettings& settings) {
    StrokeScore out;
    if (points.empty()) return out;
    GestureData data;
    data.lines.push_back({std::vector<glm::vec2>(points.begin(), points.end()), false});
    out.recognition = recognizer.Recognize(data, true);
    out.accuracy = out.recognition.score.score();
    // With the defaults, 49 points scoring 0.8 give 0.24 and 50 points keep 0.8; recognition.score
    // stays unscaled.
    if (static_cast<long long>(points.size()) < settings.minPointsAmountForGoodWeapon)
        out.accuracy *= settings.smallAmountMultiplier;
    return out;
}

StrokeScore ScoreStroke(const Recognizer& recognizer, std::span<const glm::vec3> positions,
                        const StrokeScoreSettings& settings) {
    std::vector<glm::vec2> points;
    points.reserve(positions.size());
    for (const glm::vec3& p : positions) points.emplace_back(p.x, p.y);
    return ScoreStroke(recognizer, std::span<const glm::vec2>(points), settings);
}

}  // namespace ink
