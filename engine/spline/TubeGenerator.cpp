/*
 * Keeps a tube mesh in step with a spline: LateUpdate compares the source and its version with
 * those of the last build and rebuilds on a difference, until Bake turns that check off. A rebuild
 * replaces the mesh and drops the cached collision tube, which ColliderMesh builds again when next
 * asked. UpdateCollider has to be called after a rebuild for the collider to get the new shape.
 */
#include "engine/spline/TubeGenerator.h"

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

SplineComputer* TubeGenerator::Source() const {
    if (auto* s = spline.Get()) return s;
    return GetComponent<SplineComputer>();
}

bool TubeGenerator::dirty() const {
    const SplineComputer* s = Source();
    if (!mesh_) return true;
    // With no source the last tube stays as it is; only a missing mesh forces a build, which then
    // gives the stub.
    if (!s) return false;
    // A clone's spline is a new object: its version may match by chance, so compare the source too.
    return s != builtFrom_ || s->version() != builtVersion_;
}

void TubeGenerator::Rebuild() {
    if (!settings.IsSane() && !settingsWarned_) {
        Log::Warning("Tube '{}': radius {} and {} sides are out of range; using radius {} and {} sides",
                     name(), settings.radius, settings.sides, settings.Sanitised().radius,
                     settings.Sanitised().sides);
        settingsWarned_ = true;
    }
    // A fresh mesh each time: clones and renderers may still share the previous one.
    auto mesh = std::make_shared<Mesh>(name() + " Tube");
    const SplineComputer* s = Source();
    if (s) {
        SweepTube(s->Samples(), settings, *mesh);
        builtVersion_ = s->version();
    } else {
        SweepTube({}, settings, *mesh);
        builtVersion_ = 0;
    }
    builtFrom_ = s;
    mesh_ = std::move(mesh);
    colliderMesh_.reset();
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(mesh_);
}

void TubeGenerator::Bake() {
    if ((!baked_ && dirty()) || !mesh_) Rebuild();
    // Built before freezing, while the control points still match the visible mesh.
    ColliderMesh();
    baked_ = true;
}

std::shared_ptr<const MeshData> TubeGenerator::ColliderMesh() {
    if (!mesh_) Rebuild();
    if (colliderMesh_) return colliderMesh_;
    // The control points describe the visible tube only if the source is the one it was built
    // from; otherwise the visible triangles are used.
    const SplineComputer* s = builtFrom_ == Source() ? builtFrom_.value() : nullptr;
    if (!s) {
        colliderMesh_ = std::make_shared<const MeshData>(ToMeshData(*mesh_));
        return colliderMesh_;
    }
    // The ring budget is shared among the segments: 5 points make 4 segments, so 64 / 4 = 16 steps
    // each, or fewer if the spline samples less. With 100 points 64 / 99 is 0, raised to 1.
    const int segments = std::max(1, s->pointCount() - 1);
    const int steps = std::clamp(colliderResolution.maxRings / segments, 1,
                                 std::clamp(s->samplesPerSegment, 1, SplineComputer::kMaxSamplesPerSegment));
    std::vector<glm::vec3> positions;
    std::vector<float> sizes;
    std::vector<glm::vec3> normals;
    for (const auto& p : s->localPoints()) {
        positions.push_back(p.position);
        sizes.push_back(p.size);
        normals.push_back(p.normal);
    }
    TubeSettings coarse = settings;
    coarse.sides = colliderResolution.sides;
    Mesh tube;
    SweepTube(SampleCurve(positions, sizes, normals, steps), coarse, tube);
    colliderMesh_ = std::make_shared<const MeshData>(ToMeshData(tube));
    return colliderMesh_;
}

bool TubeGenerator::UpdateCollider() {
    auto* collider = GetComponent<MeshCollider>();
    if (!collider) return false;
    collider->SetMesh(ColliderMesh());
    return true;
}

void TubeGenerator::Awake() {
    if (!mesh_) Rebuild();
}

void TubeGenerator::LateUpdate() {
    if (!baked_ && dirty()) Rebuild();
}

}  // namespace eng
