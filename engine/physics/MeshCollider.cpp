/*
 * Builds a Bullet shape from mesh data with the scale baked into its vertices: a convex hull over
 * the points, or a triangle mesh with a bounding volume tree. SetMesh and SetConvex store their
 * input and then call ShapeChanged; BuildShape reads what they stored.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/scene/GameObject.h"

namespace eng {

MeshCollider::MeshCollider() = default;
MeshCollider::MeshCollider(const MeshCollider&) = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    if (mesh) {
        for (const glm::vec3& p : mesh->positions) {
            if (!IsFinite(p)) {
                Log::Error("MeshCollider on '{}': refused a mesh with a non-finite vertex", name());
                // A refused mesh leaves the previous one and its shape in place; a null mesh skips
                // this check and clears the collider's mesh.
                return;
            }
        }
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale, bool) {
    // The old shape may still point into these arrays; the caller has released it by now.
    triangles_.reset();
    vertices_.clear();
    indices_.clear();
    if (!mesh_ || mesh_->empty()) return nullptr;
    const auto& positions = mesh_->positions;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounds update, which would otherwise run for every point;
        // recalcLocalAabb does it once at the end.
        for (const glm::vec3& p : positions) hull->addPoint(ToBt(p * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    vertices_.reserve(positions.size() * 3);
    for (const glm::vec3& p : positions) {
        const glm::vec3 s = p * scale;
        vertices_.insert(vertices_.end(), {s.x, s.y, s.z});
    }
    const auto count = static_cast<std::uint32_t>(positions.size());
    int skipped = 0;
    // An incomplete triple at the end is ignored: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < mesh_->indices.size(); t += 3) {
        const std::uint32_t a = mesh_->indices[t], b = mesh_->indices[t + 1], c = mesh_->indices[t + 2];
        if (a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        indices_.insert(indices_.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (skipped > 0)
        Log::Error("MeshCollider on '{}': skipped {} triangles whose indices are past the {} vertices",
                   name(), skipped, count);
    if (indices_.empty()) return nullptr;
    // Bullet keeps pointers into both vectors rather than copies, so they must not be resized or
    // freed while the shape lives. This is why the triangles go in only after both are filled.
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), indices_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size() / 3), vertices_.data(), static_cast<int>(3 * sizeof(float)));
    // The shape refers to triangles_ without owning it, so the member must outlive the returned
    // shape.
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

}  // namespace eng
