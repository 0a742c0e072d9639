/*
 * Turns stored point lists into ribbons of triangles. Points are cleaned as they are added;
 * PopulateMesh later hands each line to Strip whole, or walks it and hands over one dash at a
 * time. Strip computes a left and right offset at each point and joins neighbouring pairs with two
 * triangles. The vertices share a single atlas uv, so the texture does not vary along a stroke.
 */
#include "engine/ui/UiPolyline.h"

#include <cmath>

#include "engine/ui/FontAtlas.h"

namespace eng {

void UiPolyline::SetPoints(std::vector<glm::vec2> points, bool closed) {
    lines_.clear();
    AddLine(std::move(points), closed);
}

void UiPolyline::AddLine(std::vector<glm::vec2> points, bool closed) {
    // Repeated points have no direction; drop them so joins stay defined.
    std::vector<glm::vec2> clean;
    for (const glm::vec2& p : points) {
        // A NaN or infinite coordinate would spread into the normals of both neighbouring
        // segments, so the point is left out and its neighbours are joined directly.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (clean.empty() || glm::length(p - clean.back()) > 1e-4f) clean.push_back(p);
    }
    // Strip closes the loop itself, so a repeated first point at the end would give a zero-length
    // segment: (0,0), (9,0), (9,9), (0,0) is stored as three points.
    if (closed && clean.size() > 2 && glm::length(clean.front() - clean.back()) <= 1e-4f) clean.pop_back();
    // A line with no or one point left is still stored; Strip draws nothing for it.
    lines_.push_back({std::move(clean), closed});
}

void UiPolyline::Strip(UiMesh& mesh, const std::vector<glm::vec2>& pts, bool closed, glm::vec2 uv) const {
    const std::size_t n = pts.size();
    if (n < 2) return;
    const float hw = width * 0.5f;
    auto normalOf = [](glm::vec2 a, glm::vec2 b) {
        // Needs a and b to differ, since a zero vector cannot be normalised. The result points to
        // the left of travel: direction (1,0) gives (0,1).
        const glm::vec2 d = glm::normalize(b - a);
        return glm::vec2(-d.y, d.x);
    };
    // Left/right offset pairs along the line; a bevel adds a second pair at a corner.
    std::vector<std::pair<glm::vec2, glm::vec2>> pairs;
    // A closed line visits its first point twice, so the last segment joins the start: with 4
    // points, k = 4 wraps to i = 0.
    const std::size_t count = closed ? n + 1 : n;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k % n;
        const glm::vec2 p = pts[i];
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const glm::vec2 nIn = hasPrev ? normalOf(pts[(i + n - 1) % n], p) : glm::vec2(0.0f);
        const glm::vec2 nOut = hasNext ? normalOf(p, pts[(i + 1) % n]) : glm::vec2(0.0f);
        // An open end has just one neighbour, so it is cut square across that segment, exactly at
        // the point.
        if (!hasPrev || !hasNext) {
            const glm::vec2 nn = hasPrev ? nIn : nOut;
            pairs.push_back({p + nn * hw, p - nn * hw});
            continue;
        }
        glm::vec2 miter = nIn + nOut;
        const float len = glm::length(miter);
        const float cosHalf = len * 0.5f;  // cos of half the turn
        // Two unit normals add up to a length of 2 cos(half the turn). A 90 degree corner gives
        // 0.707 and a ratio of 1.41, within the default limit of 2; the limit is reached at a 120
        // degree turn. The length test comes first because a full reversal brings the sum to zero,
        // with no direction to divide out.
        if (len > 1e-4f && 1.0f / cosHalf <= miterLimit) {
            miter /= len;
            // The dot product is again cos(half the turn), which stretches the offset so that the
            // edges stay width apart: width 8 at a 90 degree corner gives 4 / 0.707 = 5.66.
            const float m = hw / glm::dot(miter, nIn);
            pairs.push_back({p + miter * m, p - miter * m});
        } else {
            // Both pairs sit at the same point, one square to each segment; the triangles between
            // them fill the flat outer corner.
            pairs.push_back({p + nIn * hw, p - nIn * hw});
            pairs.push_back({p + nOut * hw, p - nOut * hw});
        }
    }
    std::uint32_t prevL = 0, prevR = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::uint32_t l = mesh.AddVertex(pairs[k].first, uv, color_);
        const std::uint32_t r = mesh.AddVertex(pairs[k].second, uv, color_);
        if (k > 0) {
            mesh.AddTriangle(prevL, prevR, r);
            mesh.AddTriangle(prevL, r, l);
        }
        prevL = l;
        prevR = r;
    }
}

void UiPolyline::PopulateMesh(UiMesh& mesh, const UiMeshContext&) {
    if (width <= 0.0f) return;
    mesh.texture = FontAtlas::Get().texture();
    const glm::vec2 uv = FontAtlas::Get().whiteUv();
    for (const Line& line : lines_) {
        if (dashLength <= 0.0f) {
            Strip(mesh, line.points, line.closed, uv);
            continue;
        }
        // Walk the line, cutting it into dashes that may run round corners.
        std::vector<glm::vec2> path = line.points;
        // Dashes are stroked as open lines, so the closing segment has to be part of the path
        // itself.
        if (line.closed && path.size() > 2) path.push_back(path.front());
        const float gap = std::max(gapLength, 0.0f);
        bool drawing = true;
        // What remains of the current dash or gap. It carries over from segment to segment, so the
        // pattern does not restart at corners. With dash 10 and gap 5, a line of 32 gives 0-10,
        // 15-25 and a short last dash 30-32.
        float left = dashLength;
        std::vector<glm::vec2> dash;
        if (!path.empty()) dash.push_back(path.front());
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            glm::vec2 a = path[i];
            const glm::vec2 b = path[i + 1];
            float segment = glm::length(b - a);
            while (segment > 0.0f) {
                // Each step ends at whichever comes first, the end of the dash or gap or the end
                // of the segment; in the second case the corner becomes a point of the dash.
                const float step = std::min(left, segment);
                const glm::vec2 p = a + (b - a) * (step / segment);
                if (drawing) dash.push_back(p);
                segment -= step;
                left -= step;
                a = p;
                // The tolerance ends a dash or gap that rounding has left a hair short of zero.
                if (left <= 1e-5f) {
                    if (drawing) {
                        Strip(mesh, dash, false, uv);
                        dash.clear();
                    } else {
                        dash.assign(1, p);
                    }
                    // A finished gap is followed by a dash. A finished dash is followed by a gap,
                    // unless the gap is zero, when another dash starts at once and is seeded with
                    // p below.
                    drawing = !drawing || gap <= 0.0f;
                    left = drawing ? dashLength : gap;
                    if (drawing && dash.empty()) dash.push_back(p);
                }
            }
        }
        // Draws the dash the line's end cut short; one with a single point is dropped by Strip.
        if (drawing) Strip(mesh, dash, false, uv);
    }
}

}  // namespace eng
