/*
 * Stores a spline's control points in local space and turns them into a sampled curve on request.
 * SetPoints checks its input, converts world points through the object's transform and then swaps
 * the whole list in, while GetPoints applies the opposite conversion to a copy. Samples hands
 * positions, sizes and normals to SampleCurve and caches nothing, so callers watch the version to
 * avoid needless work.
 */
#include "engine/spline/SplineComputer.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"

namespace eng {

bool SplineComputer::SetPoints(std::vector<SplinePoint> points, SplineSpace space) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SplinePoint& p = points[i];
        if (!IsFinite(p.position) || !IsFinite(p.normal) || !IsFinite(p.size) || !IsFinite(p.tangent) ||
            !IsFinite(p.tangent2)) {
            Log::Error("Spline '{}': point {} of {} is not a finite number; the points are kept as they were",
                       name(), i, points.size());
            return false;
        }
    }
    if (space == SplineSpace::World) {
        const Transform& t = transform();
        // The conversion edits the by-value argument, so a failure halfway through leaves the
        // stored points untouched.
        for (auto& p : points) {
            p.position = t.InverseTransformPoint(p.position);
            p.normal = t.InverseTransformDirection(p.normal);
            // Tangents are offsets from their point.
            p.tangent = t.InverseTransformDirection(p.tangent);
            p.tangent2 = t.InverseTransformDirection(p.tangent2);
            // The input was already checked as finite, so a bad value here arises in the
            // conversion: dividing by a zero scale turns 3 into infinity and 0 into NaN.
            if (!IsFinite(p.position)) {
                Log::Error(
                    "Spline '{}': the object's scale is zero, world points have no local place; the "
                    "points are kept as they were",
                    name());
                return false;
            }
        }
    }
    points_ = std::move(points);
    // Reached only when the points were accepted, including an empty list; both refusals return
    // before it.
    ++version_;
    return true;
}

std::vector<SplinePoint> SplineComputer::GetPoints(SplineSpace space) const {
    std::vector<SplinePoint> out = points_;
    if (space == SplineSpace::World) {
        const Transform& t = transform();
        for (auto& p : out) {
            p.position = t.TransformPoint(p.position);
            p.normal = t.TransformDirection(p.normal);
            p.tangent = t.TransformDirection(p.tangent);
            p.tangent2 = t.TransformDirection(p.tangent2);
        }
    }
    return out;
}

std::vector<SplineSample> SplineComputer::Samples() const {
    std::vector<glm::vec3> positions;
    std::vector<float> sizes;
    std::vector<glm::vec3> normals;
    positions.reserve(points_.size());
    sizes.reserve(points_.size());
    normals.reserve(points_.size());
    for (const auto& p : points_) {
        positions.push_back(p.position);
        sizes.push_back(p.size);
        normals.push_back(p.normal);
    }
    // Only the upper limit is applied here, and SampleCurve raises values below 1 to 1. Three
    // distinct points at 4 steps give 2 * 4 + 1 = 9 samples.
    return SampleCurve(positions, sizes, normals, std::min(samplesPerSegment, kMaxSamplesPerSegment));
}

}  // namespace eng
