/*
 * Scores how closely a drawing resembles each of a list of gesture patterns and picks the best.
 * Search brings both sides to 101 evenly spaced points per line through NormalizeDrawing, tries
 * the permitted line orders, and passes each arrangement to Compare. Compare sums point-by-point
 * distances line by line, trying reversed lines and shifted starting points where allowed, then
 * averages over the lines. Compare must be given normalized input, because the sums pair points by
 * index. No state is kept between calls.
 */
#include "ReferenceMatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ink::reference {

float Distances::score() const {
    // A distance of 0 gives 1 and 50 or more gives 0. With position 25 and the other two 0, the
    // blend is (4 * 0.5 + 1 + 1) / 6, about 0.67.
    const auto part = [](float distance) { return std::clamp(1.0f - distance / 50.0f, 0.0f, 1.0f); };
    // NaN must not read as a good match.
    const auto safe = [&](float distance) { return std::isnan(distance) ? 0.0f : part(distance); };
    return (4.0f * safe(positionDistance) + safe(curvatureDistance) + safe(angleDistance)) / 6.0f;
}

Distances Distances::Max() {
    const float m = std::numeric_limits<float>::max();
    return {m, m, m};
}

namespace {

using Points = std::vector<glm::vec2>;
using Score = Distances;

// Directions are measured with this polynomial form of atan2 (within 5e-5 degrees of the library's,
// exact on the axes and diagonals), written out here operation by operation so that the reference
// and the matcher agree to the bit.
float Degrees(glm::vec2 v) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    const float most = std::max(ax, ay), least = std::min(ax, ay);
    const float t = most > 0.0f ? least / most : 0.0f;
    // Above tan(22.5 degrees) the ratio is rewritten around 45 degrees, which keeps u small enough
    // for the polynomial; the quarter pi is added back below.
    const bool far = t > 0.41421356f;
    const float u = far ? (t - 1.0f) / (t + 1.0f) : t;
    const float z = u * u;
    float a =
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z;
    a = a * u + u;
    a = a + (far ? kPi / 4.0f : 0.0f);
    if (ay > ax) a = kPi / 2.0f - a;
    // The sign bit, unlike a test for x < 0, also catches negative zero, as atan2 does. A zero
    // vector made by subtracting equal points gives 0 degrees.
    if (std::signbit(v.x)) a = kPi - a;
    return std::copysign(a, v.y) * (180.0f / kPi);
}

// Signed turn from x to y, taking the short way round: from 350 to 10 the remainder is -340, which
// becomes 20. Exactly half a turn comes out as +180.
float Delta(float x, float y) {
    float r = std::fmod(y - x, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

std::vector<float> Directions(const Points& p) {
    const int n = static_cast<int>(p.size());
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        // The direction at a point spans ten neighbours on either side, which smooths out jitter;
        // near the ends the span shrinks to what exists.
        float d = Degrees(p[std::min(i + 10, n - 1)] - p[std::max(i - 10, 0)]);
        if (d < 0.0f) d += 360.0f;
        out.push_back(d);
    }
    return out;
}

std::vector<float> Curvatures(const Points& p) {
    const int n = static_cast<int>(p.size());
    // The first and last ten points lack a full span on one side, so they get zero. For 101 points
    // the loop fills indexes 10 to 90, giving 101 values in all.
    std::vector<float> out(10, 0.0f);
    for (int i = 10; i <= n - 11; ++i)
        out.push_back(Delta(Degrees(p[i] - p[i - 10]), Degrees(p[i + 10] - p[i])));
    out.resize(out.size() + 10, 0.0f);
    return out;
}

// Returns n + 1 points spaced evenly along the path's length, ends included. The path must hold at
// least one point.
Points Resample(const Points& p, int n) {
    std::vector<float> t(p.size(), 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i) {
        const glm::vec2 d = p[i] - p[i - 1];
        t[i] = t[i - 1] + std::sqrt(d.x * d.x + d.y * d.y);
    }
    const float total = t.back();
    for (float& v : t) v /= total;
    Points out;
    for (int k = 0; k <= n; ++k) {
        const float x = static_cast<float>(k) / static_cast<float>(n);
        bool found = false;
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i] <= x && x <= t[i + 1]) {
                const float f =
                    t[i] == t[i + 1] ? 0.0f : std::clamp((x - t[i]) / (t[i + 1] - t[i]), 0.0f, 1.0f);
                out.push_back(p[i] + (p[i + 1] - p[i]) * f);
                found = true;
                break;
            }
        }
        // A path of zero length divides 0 by 0 above, and the resulting NaN fails both range
        // tests. Every sample then falls back to an end point, so a dot becomes a stack of equal
        // points.
        if (!found) out.push_back(x <= 0.5f ? p.front() : p.back());
    }
    return out;
}

// Walks the points of p, so q must have at least as many. Dividing by the unit square's diagonal
// keeps a point's position share within 1 for scaled input. A steady sideways offset of 0.1 over
// 101 points sums to about 7.1.
Score Linear(const Points& p, const Points& q) {
    const auto dp = Directions(p), dq = Directions(q);
    const auto cp = Curvatures(p), cq = Curvatures(q);
    Score s;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 d = p[i] - q[i];
        s.positionDistance += std::sqrt(d.x * d.x + d.y * d.y) / std::sqrt(2.0f);
        s.curvatureDistance += std::fabs(cp[i] - cq[i]) / 360.0f;
        s.angleDistance += std::fabs(Delta(dp[i], dq[i])) / 360.0f;
    }
    return s;
}

Score Circular(const Points& p, const Points& q) {
    Score best;
    for (std::size_t h = 0; h < q.size(); ++h) {
        Points r;
        // Starts the loop at point h and repeats that point at the end, so r is one longer than q.
        // Linear never pairs the extra point, but it shapes the directions and curvatures near the
        // end.
        for (std::size_t j = 0; j <= q.size(); ++j) r.push_back(q[(h + j) % q.size()]);
        const Score s = Linear(p, r);
        // The first start is taken unconditionally: a default Score has zero distances and so
        // rates as a perfect 1, which no real result could beat.
        if (h == 0 || s.score() > best.score()) best = s;
    }
    return best;
}

Score List(const Points& p, const Points& q, bool closed) {
    return closed ? Circular(p, q) : Linear(p, q);
}

// Appends all orderings of the elements from low onwards, undoing each swap before the next. The
// untouched order comes first, which Search relies on. Three lines give 012, 021, 102, 120, 210,
// 201.
void Permute(std::vector<int>& order, std::size_t low, std::vector<std::vector<int>>& out) {
    if (low + 1 >= order.size()) {
        out.push_back(order);
        return;
    }
    Permute(order, low + 1, out);
    for (std::size_t i = low + 1; i < order.size(); ++i) {
        std::swap(order[low], order[i]);
        Permute(order, low + 1, out);
        std::swap(order[low], order[i]);
    }
}

}  // namespace

GestureData NormalizeDrawing(const GestureData& data, bool normalizeScale) {
    GestureData d = data;
    for (GestureLine& line : d.lines)
        if (line.closedLine)
            line.points.push_back(line.points.back() + (line.points.front() - line.points.back()) * 0.99f);
    // One box spans all lines, so their relative places and the aspect ratio survive. The longer
    // side fills 0 to 1 and the shorter is centred: in a 200 by 100 drawing, y runs from 0.25 to
    // 0.75. This branch needs a first line with a point in it.
    if (normalizeScale) {
        glm::vec2 lo = d.lines[0].points[0], hi = lo;
        for (const GestureLine& line : d.lines)
            for (glm::vec2 p : line.points) {
                lo = glm::vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
                hi = glm::vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
            }
        const glm::vec2 size = hi - lo;
        const float s = std::max(size.x, size.y);
        const glm::vec2 corner = lo + size * 0.5f - glm::vec2(s * 0.5f);
        for (GestureLine& line : d.lines)
            for (glm::vec2& p : line.points)
                p = s == 0.0f ? glm::vec2(0.0f)
                              : glm::vec2(std::clamp((p.x - corner.x) / s, 0.0f, 1.0f),
                                          std::clamp((p.y - corner.y) / s, 0.0f, 1.0f));
    }
    for (GestureLine& line : d.lines) line.points = Resample(line.points, 100);
    return d;
}

Distances Compare(const GestureData& a, const GestureData& b, bool useLinesDirections) {
    if (a.lines.size() != b.lines.size()) return Score::Max();
    Score sum;
    for (std::size_t j = 0; j < a.lines.size(); ++j) {
        const Points& p = a.lines[j].points;
        const Points& q = b.lines[j].points;
        // Whether a line is treated as a loop is decided by b, the pattern's side in Search, not
        // by how the drawing was marked.
        Score kept = List(p, q, b.lines[j].closedLine);
        if (!useLinesDirections) {
            const Score back = List(p, Points(q.rbegin(), q.rend()), b.lines[j].closedLine);
            // On a tie the reversed reading is kept.
            if (!(kept.score() > back.score())) kept = back;
        }
        sum.positionDistance += kept.positionDistance;
        sum.curvatureDistance += kept.curvatureDistance;
        sum.angleDistance += kept.angleDistance;
    }
    const float m = static_cast<float>(a.lines.size());
    return Score{sum.positionDistance / m, sum.curvatureDistance / m, sum.angleDistance / m};
}

Match Search(const GestureData& drawing, const std::vector<std::shared_ptr<const GesturePattern>>& patterns,
             bool normalizeScale) {
    const GestureData q = NormalizeDrawing(drawing, normalizeScale);
    std::vector<int> identity(q.lines.size());
    for (std::size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<int>(i);
    std::vector<std::vector<int>> orders;
    Permute(identity, 0, orders);

    Match best;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const GestureData p = NormalizeDrawing(patterns[i]->gesture, normalizeScale);
        if (p.lines.size() != q.lines.size()) continue;
        // orders[0] is the order as drawn, so a pattern that cares about line order is tried with
        // that one alone.
        const std::size_t candidates = patterns[i]->useLinesOrder ? 1 : orders.size();
        for (std::size_t c = 0; c < candidates; ++c) {
            GestureData ordered;
            for (int line : orders[c]) ordered.lines.push_back(q.lines[static_cast<std::size_t>(line)]);
            const Score s = Compare(ordered, p, patterns[i]->useLinesDirections);
            // The starting score rates 0 and the test is strict, so a pattern must rate above 0 to
            // be chosen; otherwise index stays -1.
            if (s.score() > best.score.score()) best = {static_cast<int>(i), s};
        }
    }
    return best;
}

}  // namespace ink::reference
