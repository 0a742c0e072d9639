#include "src/drawing/gesture/LoopFeatures.h"

#include <algorithm>

namespace ink {

LoopFeatures::LoopFeatures(std::span<const glm::vec2> points) {
    for (int k = 0; k < 2 * kCount; ++k)
        points_[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k % kCount)];

    std::array<float, kCount> reachChords;
    for (int k = 0; k < kCount; ++k) reachChords[static_cast<std::size_t>(k)] = Chord(k, kReach);
    for (int k = 0; k < 2 * kCount; ++k) {
        const int at = k % kCount;
        wide_[static_cast<std::size_t>(k)] = WrapDegrees(Chord(at, 2 * kReach));
        turns_[static_cast<std::size_t>(k)] =
            DeltaAngle(reachChords[static_cast<std::size_t>(at)],
                       reachChords[static_cast<std::size_t>((at + kReach) % kCount)]);
    }

    for (int h = 0; h < kCount; ++h) {
        auto& head = heads_[static_cast<std::size_t>(h)];
        auto& tail = tails_[static_cast<std::size_t>(h)];
        // Near the start of a rotation the chord starts at the start point itself...
        for (int i = 0; i < kReach; ++i)
            head[static_cast<std::size_t>(i)] = WrapDegrees(Chord(h, i + kReach));
        // ...and near its end it runs to the repeated start point at index kCount.
        for (int j = 0; j < kTail; ++j) {
            const int i = kReach + kMiddle + j;
            tail[static_cast<std::size_t>(j)] =
                WrapDegrees(Chord((h + i - kReach) % kCount, kCount - (i - kReach)));
        }
    }
}

float LoopFeatures::Chord(int k, int span) const {
    return DirectionDegrees(points_[static_cast<std::size_t>((k + span) % kCount)] -
                            points_[static_cast<std::size_t>(k)]);
}

void LoopFeatures::FillRotation(int start, float* directions, float* curvatures) const {
    const auto h = static_cast<std::size_t>(start);
    std::copy_n(heads_[h].begin(), kReach, directions);
    std::copy_n(wide_.begin() + static_cast<std::ptrdiff_t>(h), kMiddle, directions + kReach);
    std::copy_n(tails_[h].begin(), kTail, directions + kReach + kMiddle);
    // The rotated list has one point more than a plain line, so its last turn is one later.
    std::fill_n(curvatures, kReach, 0.0f);
    std::copy_n(turns_.begin() + static_cast<std::ptrdiff_t>(h), kMiddle, curvatures + kReach);
    std::fill_n(curvatures + kReach + kMiddle, kTail, 0.0f);
}

LineView LoopFeatures::Rotation(int start, std::span<float, kGestureSamples> directions,
                                std::span<float, kGestureSamples> curvatures) const {
    FillRotation(start, directions.data(), curvatures.data());
    return {points_.data() + start, directions.data(), curvatures.data()};
}

Score LoopFeatures::BestRotationScore(const LineView& drawing) const {
    std::array<float, kCount> directions[2];
    std::array<float, kCount> curvatures[2];
    Score best;
    float bestScore = 0.0f;
    const auto consider = [&](int h, const Score& s) {
        const float value = s.score();
        if (h == 0 || value > bestScore) {
            best = s;
            bestScore = value;
        }
    };
    // Two start points per pass, judged in order.
    int h = 0;
    for (; h + 1 < kCount; h += 2) {
        const LineView r0 = Rotation(h, directions[0], curvatures[0]);
        const LineView r1 = Rotation(h + 1, directions[1], curvatures[1]);
        const auto scores = LinearScores(drawing, r0, r1);
        consider(h, scores[0]);
        consider(h + 1, scores[1]);
    }
    for (; h < kCount; ++h) consider(h, LinearScore(drawing, Rotation(h, directions[0], curvatures[0])));
    return best;
}

}  // namespace ink
