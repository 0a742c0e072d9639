#pragma once
#include <array>
#include <glm/vec2.hpp>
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

private:
    static constexpr int kCount = kGestureSamples;
    static constexpr int kReach = kGestureReach;
    // Samples whose direction spans the full 2 * reach inside a rotation, and those after them.
    static constexpr int kMiddle = kCount - 2 * kReach + 1;
    static constexpr int kTail = kCount - kReach - kMiddle;

    // Direction from sample k to sample k + span round the loop, in degrees, not wrapped.
    float Chord(int k, int span) const;
    void FillRotation(int start, float* directions, float* curvatures) const;

    std::array<glm::vec2, 2 * kCount> points_;             // the loop twice, so every rotation is contiguous
    std::array<float, 2 * kCount> wide_;                   // wrapped direction over 2 * reach from sample k
    std::array<float, 2 * kCount> turns_;                  // turn at sample k + reach
    std::array<std::array<float, kReach>, kCount> heads_;  // per start: directions of samples 0..reach-1
    std::array<std::array<float, kTail>, kCount> tails_;   // per start: directions of the last samples
};

}  // namespace ink
