/*
 * Tracks whether the material is shared or this renderer's own, so that material() copies a shared
 * one once and later calls return that same copy.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Clearing the flag makes the next material() call clone again, leaving the shared material
    // unchanged.
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!material_) {
        material_ = Material::Create("Default");
        ownsMaterial_ = true;
    } else if (!ownsMaterial_) {
        material_ = material_->Clone();
        ownsMaterial_ = true;
    }
    return material_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = material_ != nullptr;
}

}  // namespace eng
