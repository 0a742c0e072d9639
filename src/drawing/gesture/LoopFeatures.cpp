#include "src/drawing/gesture/LoopFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ink {
namespace {

// Four lanes in the compiler's vector type (one SSE register, scalar code where there is no such
// register), two of them per group of eight start points. Every lane runs the scalar rules in the
// scalar order, so the sums come out bit for bit as the scalar ones.
using Lanes = float __attribute__((vector_size(16)));
using Mask = std::int32_t __attribute__((vector_size(16)));

constexpr float kDiagonal = 1.41421356237309504880f;  // of the unit square

[[gnu::always_inline]] inline Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline Lanes Select(Mask m, Lanes yes, Lanes no) {
    return reinterpret_cast<Lanes>((m & reinterpret_cast<Mask>(yes)) | (~m & reinterpret_cast<Mask>(no)));
}

[[gnu::always_inline]] inline Lanes Abs(Lanes v) {
    return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(v) & 0x7FFFFFFF);
}

[[gnu::always_inline]] inline bool AllSet(Mask m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m)) == 0xF;
#else
    return (m[0] & m[1] & m[2] & m[3]) != 0;
#endif
}

[[gnu::always_inline]] inline Lanes Sqrt(Lanes v) {
#if defined(__SSE2__)
    return reinterpret_cast<Lanes>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
    for (int l = 0; l < 4; ++l) v[l] = std::sqrt(v[l]);
    return v;
#endif
}

// The three running sums of eight start points, in two registers each.
struct Sums {
    Lanes position[2]{};
    Lanes curvature[2]{};
    Lanes angle[2]{};

    Score Lane(int l) const { return {position[l / 4][l % 4], curvature[l / 4][l % 4], angle[l / 4][l % 4]}; }

    // Sample k of the drawing against sample k of the eight start points from x, y, direction
    // and turn on.
    [[gnu::always_inline]] void Add(const LineView& drawing, int k, const float* x, const float* y,
                                    const float* direction, const float* turn) {
        const Lanes px = Lanes{} + drawing.points[k].x;
        const Lanes py = Lanes{} + drawing.points[k].y;
        const Lanes curve = Lanes{} + drawing.curvatures[k];
        const Lanes heading = Lanes{} + drawing.directions[k];
        const Lanes full = Lanes{} + 360.0f;
        for (int half = 0; half < 2; ++half) {
            const int at = 4 * half;
            const Lanes dx = px - Load(x + at);
            const Lanes dy = py - Load(y + at);
            position[half] += Sqrt(dx * dx + dy * dy) / (Lanes{} + kDiagonal);
            curvature[half] += Abs(curve - Load(turn + at)) / full;
            const Lanes to = Load(direction + at);
            Lanes r = to - heading;
            // Lanes inside [-360, 360] need no modulo; NaN fails the test too.
            if (!AllSet(Abs(r) <= full)) {
                for (int l = 0; l < 4; ++l) r[l] = DeltaAngle(drawing.directions[k], to[l]);
            } else {
                r = Select(r < Lanes{}, r + full, r);
                r = Select(r > Lanes{} + 180.0f, r - full, r);
            }
            angle[half] += Abs(r) / full;
        }
    }
};

}  // namespace

LoopFeatures::LoopFeatures(std::span<const glm::vec2> points) {
    for (int k = 0; k < 2 * kCount; ++k) {
        const glm::vec2 p = points[static_cast<std::size_t>(k % kCount)];
        points_[static_cast<std::size_t>(k)] = p;
        At(kXs, k) = p.x;
        At(kYs, k) = p.y;
    }

    std::array<float, kCount> reachChords;
    for (int k = 0; k < kCount; ++k) reachChords[static_cast<std::size_t>(k)] = Chord(k, kReach);
    for (int k = 0; k < 2 * kCount; ++k) {
        const int at = k % kCount;
        // The wrapped direction over 2 * reach from sample k, and the turn at sample k + reach.
        At(kWide, k) = WrapDegrees(Chord(at, 2 * kReach));
        At(kTurns, k) = DeltaAngle(reachChords[static_cast<std::size_t>(at)],
                                   reachChords[static_cast<std::size_t>((at + kReach) % kCount)]);
    }

    for (int h = 0; h < kCount; ++h) {
        // Near the start of a rotation the chord starts at the start point itself...
        for (int i = 0; i < kReach; ++i) At(kHeads + i, h) = WrapDegrees(Chord(h, i + kReach));
        // ...and near its end it runs to the repeated start point at index kCount.
        for (int j = 0; j < kTail; ++j) {
            const int i = kReach + kMiddle + j;
            At(kTails + j, h) = WrapDegrees(Chord((h + i - kReach) % kCount, kCount - (i - kReach)));
        }
    }

    for (int k = 0; k < kCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (k < kReach) {
            directionRow_[at] = Offset(kHeads + k);
            turnRow_[at] = Offset(kFlat);
        } else if (k < kReach + kMiddle) {
            directionRow_[at] = Offset(kWide) + k - kReach;
            turnRow_[at] = Offset(kTurns) + k - kReach;
        } else {
            directionRow_[at] = Offset(kTails + k - kReach - kMiddle);
            turnRow_[at] = Offset(kFlat);
        }
    }
}

float LoopFeatures::Chord(int k, int span) const {
    return DirectionDegrees(points_[static_cast<std::size_t>((k + span) % kCount)] -
                            points_[static_cast<std::size_t>(k)]);
}

void LoopFeatures::FillRotation(int start, float* directions, float* curvatures) const {
    // The rotated list has one point more than a plain line, so its last turn is one later.
    for (int k = 0; k < kCount; ++k) {
        directions[k] = rows_[static_cast<std::size_t>(directionRow_[static_cast<std::size_t>(k)] + start)];
        curvatures[k] = rows_[static_cast<std::size_t>(turnRow_[static_cast<std::size_t>(k)] + start)];
    }
}

LineView LoopFeatures::Rotation(int start, std::span<float, kGestureSamples> directions,
                                std::span<float, kGestureSamples> curvatures) const {
    FillRotation(start, directions.data(), curvatures.data());
    return {points_.data() + start, directions.data(), curvatures.data()};
}

LoopFeatures::Guess LoopFeatures::LikelyBest(const LineView& drawing) const {
    // The start point nearest the drawing's first point.
    int nearest = 0;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int h = 0; h < kCount; ++h) {
        const glm::vec2 d = points_[static_cast<std::size_t>(h)] - drawing.points[0];
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < nearestDistance) {
            nearest = h;
            nearestDistance = distance;
        }
    }
    std::array<float, kCount> directions;
    std::array<float, kCount> curvatures;
    return {nearest, LinearScore(drawing, Rotation(nearest, directions, curvatures))};
}

Score LoopFeatures::BestRotationScore(const LineView& drawing) const {
    // Every score is at least 0, so this bar lets every start point through.
    return *BestRotationScore(drawing, Bar{0.0f, true}, LikelyBest(drawing));
}

std::optional<Score> LoopFeatures::BestRotationScore(const LineView& drawing, Bar bar,
                                                     const Guess& guess) const {
    // The guess sets a high bar for the rest. Every sum only grows and the blend only falls as a
    // sum grows, so a partial sum's blend bounds the final one: a start point whose bound cannot
    // win is dropped, and the answer is the one a full scan gives (the best blend, the earliest
    // start on a tie).
    int bestStart = guess.start;
    Score best = guess.score;
    float bestValue = best.score();
    const auto clearsBar = [&](float value) {
        return value > bar.score || (bar.tieWins && value == bar.score);
    };
    const auto canWin = [&](int start, float value) {
        return clearsBar(value) && (value > bestValue || (value == bestValue && start < bestStart));
    };

    constexpr int kCheckEvery = 16;
    for (int group = 0; group < kCount; group += kLanes) {
        bool alive[kLanes];
        for (int l = 0; l < kLanes; ++l) alive[l] = group + l < kCount && group + l != bestStart;
        Sums sums;
        const auto anyAlive = [&] {
            bool any = false;
            for (int l = 0; l < kLanes; ++l) {
                alive[l] = alive[l] && canWin(group + l, sums.Lane(l).score());
                any = any || alive[l];
            }
            return any;
        };
        if (!anyAlive()) continue;
        const float* xs = rows_.data() + Offset(kXs) + group;
        const float* ys = rows_.data() + Offset(kYs) + group;
        bool dropped = false;
        for (int k = 0; k < kCount && !dropped; k += kCheckEvery) {
            const int end = std::min(k + kCheckEvery, kCount);
            for (int i = k; i < end; ++i) {
                const auto at = static_cast<std::size_t>(i);
                sums.Add(drawing, i, xs + i, ys + i, rows_.data() + directionRow_[at] + group,
                         rows_.data() + turnRow_[at] + group);
            }
            dropped = end < kCount && !anyAlive();
        }
        if (dropped) continue;
        for (int l = 0; l < kLanes; ++l) {
            if (!alive[l]) continue;
            const Score s = sums.Lane(l);
            const float value = s.score();
            if (value > bestValue || (value == bestValue && group + l < bestStart)) {
                best = s;
                bestValue = value;
                bestStart = group + l;
            }
        }
    }
    if (!clearsBar(bestValue)) return std::nullopt;
    return best;
}

}  // namespace ink
