#pragma once
// TubeGenerator: sweeps a tube along the SplineComputer of its object and shows it.
//
// While live it rebuilds the tube whenever the spline's points change (before the frame is drawn,
// or at once with Rebuild). Bake freezes the last tube into a plain mesh of the object: the
// generator stops following the spline, so the mesh can be moved, scaled and cloned as it is.
// The mesh goes to the MeshRenderer on the object (when there is one); UpdateCollider hands the
// object's MeshCollider a coarser tube along the same curve (physics builds a tree over every
// triangle it gets, and a rounder wall than six sides buys nothing in a collision).
//
//   auto* spline = weapon->AddComponent<eng::SplineComputer>();
//   auto* tube = weapon->AddComponent<eng::TubeGenerator>();
//   tube->settings.radius = 0.15f;
//   spline->SetPoints(points);
//   tube->Bake();            // the mesh as it is now
//   tube->UpdateCollider();  // physics gets the same triangles
#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeMesh.h"
#include "engine/scene/Fresh.h"

namespace eng {

class TubeGenerator : public Component {
public:
    ENG_COMPONENT(TubeGenerator)

    TubeGenerator() = default;

    TubeSettings settings;
    // Resolution of the collision tube: its sides, and about this many rings along the curve
    // (never fewer than one per control point, never more than the visible tube has).
    struct ColliderResolution {
        int sides = 6;
        int maxRings = 64;
    } colliderResolution;
    // The spline to follow; when empty, the SplineComputer on this object.
    Ref<SplineComputer> spline;

    // Builds the tube from the spline now (also when baked: an explicit rebuild is always done).
    void Rebuild();
    // Brings the mesh and the collision tube up to date, then stops following the spline.
    void Bake();
    bool baked() const { return baked_; }
    // Hands the collision tube to the MeshCollider on this object; false when there is none.
    bool UpdateCollider();
    // The collision tube, built on first use after each rebuild.
    std::shared_ptr<const MeshData> ColliderMesh();

    // The current tube in this object's local space; never null once the component has woken.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    // Whether the spline has changed since the last build.
    bool dirty() const;

    void Awake() override;
    void LateUpdate() override;

private:
    SplineComputer* Source() const;

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const MeshData> colliderMesh_;
    std::uint32_t builtVersion_ = 0;
    Fresh<const SplineComputer*> builtFrom_{nullptr};
    bool baked_ = false;
    bool settingsWarned_ = false;
};

}  // namespace eng
