#pragma once
// SplineComputer: a smooth curve through control points, on a scene object.
//
// Points are kept in the object's local space, so the curve moves, turns and scales with the
// object. SetPoints in world space converts them once, at the call: later moves carry the curve
// along (a weapon drawn in the world and then put into a hand keeps its shape).
//
//   auto* spline = object->AddComponent<eng::SplineComputer>();
//   spline->SetPoints({eng::SplinePoint({0, 0, 0}), eng::SplinePoint({1, 1, 0})});
//   auto curve = spline->Samples();  // local space, through every point
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/spline/SplineMath.h"
#include "engine/spline/SplinePoint.h"

namespace eng {

enum class SplineSpace { World, Local };

class SplineComputer : public Component {
public:
    ENG_COMPONENT(SplineComputer)

    // Curve steps between two control points (at least 1; at most 32 are used).
    int samplesPerSegment = 4;
    static constexpr int kMaxSamplesPerSegment = 32;

    // Replaces every point. A point with a position, normal or size that is not a finite number
    // refuses the whole call: it is logged and the points stay as they were. An empty list is fine
    // (a curve without points).
    bool SetPoints(std::vector<SplinePoint> points, SplineSpace space = SplineSpace::World);
    std::vector<SplinePoint> GetPoints(SplineSpace space = SplineSpace::World) const;
    const std::vector<SplinePoint>& localPoints() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }

    // Bumped by every accepted change, so generators know when to rebuild.
    std::uint32_t version() const { return version_; }

    // The curve in local space, with sizes and normals carried along.
    std::vector<SplineSample> Samples() const;

private:
    std::vector<SplinePoint> points_;
    std::uint32_t version_ = 1;
};

}  // namespace eng
