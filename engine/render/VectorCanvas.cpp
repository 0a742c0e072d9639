/*
 * Paints shapes into a float RGBA buffer by asking a signed distance at each pixel centre and
 * turning it into coverage. The public fill methods supply a bounding box and a distance function,
 * WithPaint picks the paint's concrete type, and Fill does the compositing. A rotation set
 * beforehand applies to later fills, because Fill turns pixel positions back into the shape's own
 * frame. Colours stay premultiplied while fills pile up; Pixels and PixelAt divide the alpha out
 * again.
 */
#include "engine/render/VectorCanvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

float SdCircle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float SdRoundedRect(glm::vec2 p, glm::vec2 min, glm::vec2 max, float r) {
    const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // A radius above half the shorter side would make the corner arcs overlap, so it is capped
    // there.
    r = std::min(r, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    // The first term measures outside the inner box, the second inside it. For a box from (0,0) to
    // (10,10) with r 2, the point (12,5) has q (4,-3) and gives 4 + 0 - 2 = 2; the centre has q
    // (-3,-3) and gives 0 - 3 - 2 = -5.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

namespace {
// The squared distance to a segment.
float SegmentDistance2(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point between the ends. A segment of no length would divide by
    // zero, so it is measured as the point a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 v = p - (a + t * ab);
    return glm::dot(v, v);
}
}  // namespace

float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    return std::sqrt(SegmentDistance2(p, a, b));
}

float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts) {
    // Fewer than three points enclose nothing; the huge positive distance reads as far outside.
    if (pts.size() < 3) return 1e9f;
    // One root of the least square, which is the least root.
    float d2 = 1e18f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d2 = std::min(d2, SegmentDistance2(p, pts[j], pts[i]));
        const glm::vec2 a = pts[i], b = pts[j];
        // Even-odd test: each edge crossed on the way towards larger x flips inside. Comparing
        // both ends with the same > counts a shared corner once and skips level edges, so the
        // division never meets b.y == a.y. In a square from (0,0) to (4,4), the point (1,1)
        // crosses the right edge but not the left: one flip, inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    const float d = std::min(1e9f, std::sqrt(d2));
    return inside ? -d : d;
}

namespace {

// The painter's own paints, known by their type so that a fill can call them without the indirection.
struct SolidPaint {
    Color c;
    Color operator()(glm::vec2) const { return c; }
};

struct GradientPaint {
    glm::vec2 from;
    Color fromColor;
    glm::vec2 to;
    Color toColor;
    Color operator()(glm::vec2 p) const {
        const glm::vec2 d = to - from;
        const float len2 = glm::dot(d, d);
        // t is how far p lies along from-to, held at the end colours beyond either end. When both
        // points coincide it is fromColor throughout.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - from, d) / len2, 0.0f, 1.0f) : 0.0f;
        return fromColor + (toColor - fromColor) * t;
    }
};

template <class F>
void WithPaint(const VectorCanvas::Paint& paint, F&& fill) {
    // target gives null unless the stored callable is exactly that type, so a caller's own paint
    // falls through to the std::function call.
    if (const auto* solid = paint.target<SolidPaint>())
        fill(*solid);
    else if (const auto* gradient = paint.target<GradientPaint>())
        fill(*gradient);
    else
        fill(paint);
}

}  // namespace

VectorCanvas::Paint VectorCanvas::Solid(Color c) {
    return SolidPaint{c};
}

VectorCanvas::Paint VectorCanvas::LinearGradient(glm::vec2 from, Color fromColor, glm::vec2 to,
                                                 Color toColor) {
    return GradientPaint{from, fromColor, to, toColor};
}

// The buffer is sized from the clamped members, which works because width_ and height_ are
// declared before it. A zero or negative size becomes one pixel.
VectorCanvas::VectorCanvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      premultiplied_(static_cast<std::size_t>(width_) * height_, glm::vec4(0.0f)) {}

void VectorCanvas::SetRotation(float angle, glm::vec2 centre) {
    angle_ = angle;
    centre_ = centre;
    // The inverse turn is stored, since Local takes a canvas pixel back to the unturned shape. At
    // a quarter turn, the pixel 1 right of centre samples the point 1 above it, so the shape's top
    // appears on the right.
    cos_ = std::cos(-angle_);
    sin_ = std::sin(-angle_);
}

glm::vec2 VectorCanvas::Local(glm::vec2 p) const {
    if (angle_ == 0.0f) return p;
    const glm::vec2 d = p - centre_;
    return centre_ + glm::vec2(cos_ * d.x - sin_ * d.y, sin_ * d.x + cos_ * d.y);
}

namespace {
// Well above the rounding of a distance across a canvas, well below a pixel.
constexpr float kSlack = 0.05f;
}  // namespace

template <bool kDistance, class Sdf, class PaintAt>
void VectorCanvas::Fill(glm::vec2 min, glm::vec2 max, const Sdf& sdf, const PaintAt& paint, float softness) {
    // Below 1 the edge would be narrower than a pixel, and 0 would divide by zero in the coverage.
    softness = std::max(1.0f, softness);
    if (angle_ != 0.0f) {
        // The turned box: cover the whole circle around it.
        const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        float r = 0.0f;
        // The centre of rotation may lie outside the box, so the radius must reach the farthest
        // corner.
        for (auto c : corners) r = std::max(r, glm::length(c - centre_));
        min = centre_ - glm::vec2(r);
        max = centre_ + glm::vec2(r);
    }
    // The margin takes in the soft edge. A box wholly off the canvas leaves the start beyond the
    // end, and the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x - softness - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y - softness - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x + softness + 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y + softness + 1)));
    // Coverage is 0 from half the softness outside on, and 1 from half of it inside on.
    const float edge = 0.5f * softness + kSlack;
    for (int y = y0; y <= y1; ++y) {
        glm::vec4* row = premultiplied_.data() + static_cast<std::size_t>(y) * width_;
        const float py = static_cast<float>(y) + 0.5f;
        auto put = [&](int x, glm::vec2 p, float coverage) {
            const Color c = paint(p);
            const float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
            glm::vec4& dst = row[x];
            // Source-over with premultiplied colour: opaque red at half coverage on a clear pixel
            // leaves (0.5, 0, 0, 0.5), and what was there is scaled by 1 - a.
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
        };
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p = Local({static_cast<float>(x) + 0.5f, py});
            const float d = sdf(p);
            // The ramp is centred on the outline: d = 0 gives 0.5 at any softness. With softness
            // 4, d = 1 gives 0.25 and d = 2 gives 0.
            const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            if constexpr (kDistance) {
                // A pixel on moves the distance by one at most.
                if (d >= edge) {
                    // With softness 1, edge is 0.55; at d = 7.3 x moves on by 6 and the loop's own
                    // step makes it 7. The farthest pixel passed over is still at least 1.3
                    // outside. Capping at x1 - x before the cast keeps a huge distance within int.
                    x += static_cast<int>(std::min(d - edge, static_cast<float>(x1 - x)));
                    continue;
                }
                if (d <= -edge) {
                    // Wholly inside up to last: covered without asking the distance.
                    const int last = x + static_cast<int>(std::min(-d - edge, static_cast<float>(x1 - x)));
                    put(x, p, 1.0f);
                    if (angle_ == 0.0f)
                        for (int k = x + 1; k <= last; ++k) put(k, {static_cast<float>(k) + 0.5f, py}, 1.0f);
                    else
                        for (int k = x + 1; k <= last; ++k)
                            put(k, Local({static_cast<float>(k) + 0.5f, py}), 1.0f);
                    x = last;
                    continue;
                }
            }
            if (coverage > 0.0f) put(x, p, coverage);
        }
    }
}

void VectorCanvas::FillSdf(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& sdf,
                           const Paint& paint, float softness) {
    // false asks the distance at every pixel in the box, since an arbitrary function may change
    // faster than one per pixel and a skip could miss part of the shape.
    WithPaint(paint, [&](const auto& at) { Fill<false>(min, max, sdf, at, softness); });
}

void VectorCanvas::FillDistance(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& sdf,
                                const Paint& paint, float softness) {
    WithPaint(paint, [&](const auto& at) { Fill<true>(min, max, sdf, at, softness); });
}

void VectorCanvas::FillCircle(glm::vec2 centre, float radius, const Paint& paint, float softness) {
    WithPaint(paint, [&](const auto& at) {
        Fill<true>(
            centre - glm::vec2(radius), centre + glm::vec2(radius),
            [=](glm::vec2 p) { return SdCircle(p, centre, radius); }, at, softness);
    });
}

void VectorCanvas::FillRing(glm::vec2 centre, float radius, float thickness, const Paint& paint) {
    WithPaint(paint, [&](const auto& at) {
        // The absolute value folds the circle's distance about its outline, so radius 10 with
        // thickness 4 covers 8 to 12.
        Fill<true>(
            centre - glm::vec2(radius + thickness), centre + glm::vec2(radius + thickness),
            [=](glm::vec2 p) { return std::abs(SdCircle(p, centre, radius)) - thickness * 0.5f; }, at, 1.0f);
    });
}

void VectorCanvas::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Paint& paint,
                                   float softness) {
    WithPaint(paint, [&](const auto& at) {
        Fill<true>(
            min, max, [=](glm::vec2 p) { return SdRoundedRect(p, min, max, radius); }, at, softness);
    });
}

void VectorCanvas::FillPolygon(const std::vector<glm::vec2>& points, const Paint& paint) {
    if (points.size() < 3) return;
    glm::vec2 lo = points.front(), hi = points.front();
    for (auto p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    WithPaint(paint, [&](const auto& at) {
        Fill<true>(
            lo, hi, [&points](glm::vec2 p) { return SdPolygon(p, points); }, at, 1.0f);
    });
}

void VectorCanvas::StrokePolyline(const std::vector<glm::vec2>& points, float width, const Paint& paint) {
    if (points.size() < 2) return;
    glm::vec2 lo = points.front(), hi = points.front();
    for (auto p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float half = width * 0.5f;
    WithPaint(paint, [&](const auto& at) {
        // Taking the least distance over all segments makes one shape with round ends and joins,
        // so a translucent paint is not laid down twice where segments meet.
        Fill<true>(
            lo - glm::vec2(half), hi + glm::vec2(half),
            [&points, half](glm::vec2 p) {
                // One root of the least square, which is the least root.
                float d2 = 1e18f;
                for (std::size_t i = 1; i < points.size(); ++i)
                    d2 = std::min(d2, SegmentDistance2(p, points[i - 1], points[i]));
                return std::min(1e9f, std::sqrt(d2)) - half;
            },
            at, 1.0f);
    });
}

Color VectorCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
    // Dividing by alpha undoes the premultiply; a clear pixel is answered separately to avoid
    // dividing by zero.
    const glm::vec4 p = premultiplied_[static_cast<std::size_t>(y) * width_ + x];
    return p.a > 0.0f ? Color(glm::vec3(p) / p.a, p.a) : Color(0.0f);
}

std::vector<std::uint8_t> VectorCanvas::Pixels() const {
    std::vector<std::uint8_t> out(premultiplied_.size() * 4);
    // Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::uint8_t* o = out.data();
    for (const glm::vec4& p : premultiplied_) {
        // Fully clear pixels have no colour of their own: white, which the renderer's premultiply hides.
        if (p.a <= 0.0f) {
            o[0] = o[1] = o[2] = 255;
            o[3] = 0;
        } else if (p.a == 1.0f) {
            o[0] = byte(p.r);
            o[1] = byte(p.g);
            o[2] = byte(p.b);
            o[3] = 255;
        } else {
            o[0] = byte(p.r / p.a);
            o[1] = byte(p.g / p.a);
            o[2] = byte(p.b / p.a);
            o[3] = byte(p.a);
        }
        o += 4;
    }
    return out;
}

}  // namespace eng
