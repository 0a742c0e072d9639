#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <span>

#include "src/drawing/gesture/GestureGeometry.h"
#include "src/drawing/gesture/LineFeatures.h"
#include "src/drawing/gesture/Score.h"

namespace ink {

// A closed template line, ready to be compared from every start point. A rotated loop is the
// line read from sample h round to h again (kGestureSamples + 1 points). All rotations share
// their inner directions and turns; only the ten samples at either end, whose neighbourhood is
// cut off by the ends of the rotated list, differ per start point. Those are tabled once here.
class LoopFeatures {
public:
    // points must hold kGestureSamples points (a resampled closed line).
    explicit LoopFeatures(std::span<const glm::vec2> points);

    // The loop read from sample `start`; the buffers receive its directions and curvatures.
    LineView Rotation(int start, std::span<float, kGestureSamples> directions,
                      std::span<float, kGestureSamples> curvatures) const;

    // The best score over all start points; the earliest start wins a tie.
    Score BestRotationScore(const LineView& drawing) const;

    // What a caller still needs: a score above `score`, or equal to it when `tieWins`.
    struct Bar {
        float score = 0.0f;
        bool tieWins = true;
    };
    // A start point likely to win and its score: a floor for the best one.
    struct Guess {
        int start = 0;
        Score score;
    };
    Guess LikelyBest(const LineView& drawing) const;
    // BestRotationScore, or nothing when no start point clears the bar. The same answer in
    // fewer steps: a start point is dropped as soon as its partial sums show it cannot win.
    std::optional<Score> BestRotationScore(const LineView& drawing, Bar bar, const Guess& guess) const;

private:
    static constexpr int kCount = kGestureSamples;
    static constexpr int kReach = kGestureReach;
    // Samples whose direction spans the full 2 * reach inside a rotation, and those after them.
    static constexpr int kMiddle = kCount - 2 * kReach + 1;
    static constexpr int kTail = kCount - kReach - kMiddle;

    // Direction from sample k to sample k + span round the loop, in degrees, not wrapped.
    float Chord(int k, int span) const;
    void FillRotation(int start, float* directions, float* curvatures) const;

    // The rotations side by side: lane l of a group holds start point (group start + l). Row k
    // of a table holds sample k of every start point, so a group reads eight neighbours at once.
    // Rotation h reads the wide directions and the turns as a window from h + k - reach; the
    // ends of a rotation, whose reach is cut off, have a row per sample.
    static constexpr int kLanes = 8;
    static constexpr int kLongRow = 2 * kCount + kLanes;  // the loop twice, so every window is contiguous
    static constexpr int kShortRow = kCount + kLanes;
    enum Table { kXs, kYs, kWide, kTurns, kFlat, kHeads, kTails = kHeads + kReach, kTables = kTails + kTail };
    static constexpr int Offset(int table) {
        return table <= kFlat ? table * kLongRow : kFlat * kLongRow + (table - kFlat) * kShortRow;
    }
    float& At(int table, int index) { return rows_[static_cast<std::size_t>(Offset(table) + index)]; }
    float At(int table, int index) const { return rows_[static_cast<std::size_t>(Offset(table) + index)]; }

    std::array<glm::vec2, 2 * kCount> points_;  // the loop twice, so every rotation is contiguous
    std::array<float, kFlat * kLongRow + (kTables - kFlat) * kShortRow> rows_{};
    std::array<int, kCount> directionRow_;  // where sample k's directions start in rows_
    std::array<int, kCount> turnRow_;       // and its turns
};

}  // namespace ink
