#include "src/drawing/gesture/PreparedPattern.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "src/drawing/gesture/GestureGeometry.h"

namespace ink {

PreparedPattern::PreparedPattern(const GesturePattern& pattern, bool normalizeScale) {
    if (!CanNormalize(pattern.gesture)) {
        eng::Log::Warning(
            "Gesture template '{}' has no lines, an empty line or a coordinate that is not a number; it "
            "never matches",
            pattern.id);
        return;
    }
    const GestureData normal = Normalize(pattern.gesture, normalizeScale);
    lines_.resize(normal.lines.size());
    for (std::size_t j = 0; j < normal.lines.size(); ++j) {
        const GestureLine& source = normal.lines[j];
        std::vector<glm::vec2> reversed(source.points.rbegin(), source.points.rend());
        Line& line = lines_[j];
        line.closed = source.closedLine;
        if (line.closed) {
            line.loop[0].emplace(source.points);
            line.loop[1].emplace(reversed);
        } else {
            line.open[0].emplace(source.points);
            line.open[1].emplace(reversed);
        }
    }
    usable_ = true;
}

namespace {

// The better reading of a loop, the reversed one on a tie. Each way's likely winner is a floor
// for its best, so the way that looks better is searched first and sets the bar for the other.
Score BestOfBothWays(const LoopFeatures& forward, const LoopFeatures& reversed, const LineView& drawing) {
    const LoopFeatures::Guess forwardGuess = forward.LikelyBest(drawing);
    const LoopFeatures::Guess reversedGuess = reversed.LikelyBest(drawing);
    const float forwardFloor = forwardGuess.score.score();
    const float reversedFloor = reversedGuess.score.score();
    if (reversedFloor >= forwardFloor) {
        // A reversed start below the forward floor loses to the forward best.
        const auto back = reversed.BestRotationScore(drawing, {forwardFloor, true}, reversedGuess);
        if (!back) return *forward.BestRotationScore(drawing, {forwardFloor, true}, forwardGuess);
        const auto ahead = forward.BestRotationScore(drawing, {back->score(), false}, forwardGuess);
        return ahead ? *ahead : *back;
    }
    // A forward start that only ties the reversed floor loses to the reversed best.
    const auto ahead = forward.BestRotationScore(drawing, {reversedFloor, false}, forwardGuess);
    if (!ahead) return *reversed.BestRotationScore(drawing, {reversedFloor, true}, reversedGuess);
    const auto back = reversed.BestRotationScore(drawing, {ahead->score(), true}, reversedGuess);
    return back ? *back : *ahead;
}

}  // namespace

int PreparedPattern::Pieces(bool useLinesDirections) const {
    return usable_ && lines_.size() == 1 && lines_[0].closed && !useLinesDirections ? 2 : 1;
}

std::optional<Score> PreparedPattern::ComparePiece(const LineFeatures& drawing, int piece) const {
    // Each way is searched against the other's likely best, not its best, so both can run at
    // once; BestOfBothWays' rule holds: a tie goes to the reversed reading.
    const LineView a = drawing.View();
    const LoopFeatures& forward = *lines_[0].loop[0];
    const LoopFeatures& reversed = *lines_[0].loop[1];
    const LoopFeatures::Guess forwardGuess = forward.LikelyBest(a);
    const LoopFeatures::Guess reversedGuess = reversed.LikelyBest(a);
    if (piece == 0) return forward.BestRotationScore(a, {reversedGuess.score.score(), false}, forwardGuess);
    return reversed.BestRotationScore(a, {forwardGuess.score.score(), true}, reversedGuess);
}

Score PreparedPattern::JoinPieces(const std::optional<Score>& forward, const std::optional<Score>& reversed) {
    // Without a forward best the reversed one beat its floor, and the other way round; one of
    // the two always clears its bar, since each way's best is at least its own likely best.
    if (!forward) return *reversed;
    if (!reversed) return *forward;
    return forward->score() > reversed->score() ? *forward : *reversed;
}

Score PreparedPattern::Line::Match(const LineView& drawing, int direction) const {
    if (closed) return loop[direction]->BestRotationScore(drawing);
    return LinearScore(drawing, open[direction]->View());
}

Score PreparedPattern::Compare(std::span<const LineFeatures> drawing, std::span<const int> order,
                               bool useLinesDirections) const {
    if (!usable_ || drawing.size() != lines_.size() || order.size() != lines_.size())
        return Score::MaxDistance();
    Score sum;
    for (std::size_t j = 0; j < lines_.size(); ++j) {
        const LineView a = drawing[static_cast<std::size_t>(order[j])].View();
        const Line& line = lines_[j];
        Score kept;
        if (useLinesDirections) {
            kept = line.Match(a, 0);
        } else {
            // A tie goes to the reversed reading.
            if (line.closed) {
                kept = BestOfBothWays(*line.loop[0], *line.loop[1], a);
            } else {
                const auto both = LinearScores(a, line.open[0]->View(), line.open[1]->View());
                kept = both[0].score() > both[1].score() ? both[0] : both[1];
            }
        }
        sum.positionDistance += kept.positionDistance;
        sum.curvatureDistance += kept.curvatureDistance;
        sum.angleDistance += kept.angleDistance;
    }
    const auto count = static_cast<float>(lines_.size());
    return {sum.positionDistance / count, sum.curvatureDistance / count, sum.angleDistance / count};
}

}  // namespace ink
