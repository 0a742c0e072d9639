#pragma once
// A tube swept along a sampled curve and baked into a plain triangle mesh.
//
// The cross-section is a regular polygon of `sides` corners carried along the curve on
// rotation-minimising frames, so it never twists. Each ring repeats its first corner so the
// texture wraps once around; caps are flat fans with their own vertices (sharp rims).
// Degenerate input never fails: a curve with fewer than two distinct points (a tap, a one-point
// bot weapon) becomes a short stub 2 × radius long, centred on that point (the origin for none).
#include <span>
#include <vector>

#include "engine/physics/MeshData.h"
#include "engine/render/Mesh.h"
#include "engine/spline/SplineMath.h"
#include "engine/spline/SplinePoint.h"

namespace eng {

struct TubeSettings {
    float radius = 0.1f;
    int sides = 8;
    bool caps = true;

    static constexpr int kMinSides = 3;
    static constexpr int kMaxSides = 64;

    // The same settings made usable: a radius that is not a positive finite number becomes 0.1
    // and sides are clamped into their range.
    TubeSettings Sanitised() const;
    bool IsSane() const;
};

// Writes the tube into out (replacing its contents) and marks it changed. Samples with a
// non-finite position are refused: logged once, and the stub at the origin is built instead.
void SweepTube(std::span<const SplineSample> samples, const TubeSettings& settings, Mesh& out);

// The curve through the points (their sizes scale the radius, their normals set the frame's up),
// sampled samplesPerSegment steps between two points, then the tube along it.
void BuildSplineTube(std::span<const SplinePoint> points, int samplesPerSegment, const TubeSettings& settings,
                     Mesh& out);

// What a mesh collider needs of a mesh: its positions and triangles.
MeshData ToMeshData(const Mesh& mesh);

}  // namespace eng
