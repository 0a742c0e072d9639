#pragma once
// Draws a mesh with a material at its object's transform.
//
//   auto* r = object->AddComponent<eng::MeshRenderer>();
//   r->SetMesh(eng::MakeBoxMesh({1, 2, 1}));
//   r->SetSharedMaterial(teamMaterial);   // shared: recolouring teamMaterial recolours every user
//   r->material()->SetColor(red);         // a private copy made on first use: only this renderer
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fresh.h"

namespace eng {

class MeshRenderer : public Renderer {
public:
    ENG_COMPONENT(MeshRenderer)
    MeshRenderer() = default;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the shared one is copied the first time, after that the copy
    // is returned. Never null (a default material is made when there is none).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material);  // becomes this renderer's own
    bool hasOwnMaterial() const { return ownsMaterial_; }

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    Fresh<bool> ownsMaterial_{false};
};

}  // namespace eng
