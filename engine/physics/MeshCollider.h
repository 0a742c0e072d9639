#pragma once
// MeshCollider: a triangle mesh. Static, or part of a moving body: then it collides with boxes,
// spheres, capsules and convex meshes, but not with another non-convex mesh. `convex` wraps the
// mesh in its convex hull instead. A mesh collider adds no mass and no inertia to its body.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshData.h"
#include "engine/scene/Fresh.h"

class btTriangleIndexVertexArray;

namespace eng {

class MeshCollider : public Collider {
public:
    ENG_COMPONENT(MeshCollider)

    MeshCollider();
    MeshCollider(const MeshCollider&);  // the compiler's, made where Bullet's types are complete
    ~MeshCollider() override;

    const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
    // Replaces the mesh (refreshing the collider); a mesh with no triangles leaves no shape.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    void SetMesh(const MeshData& mesh) { SetMesh(std::make_shared<const MeshData>(mesh)); }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) override;

private:
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = false;
    // What the triangle shape points into; rebuilt with the shape.
    Fresh<std::vector<float>> vertices_;
    Fresh<std::vector<int>> indices_;
    Fresh<std::unique_ptr<btTriangleIndexVertexArray>> triangles_;
};

}  // namespace eng
