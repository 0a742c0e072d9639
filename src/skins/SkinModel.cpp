/*
 * Dresses a body in a skin and undresses it again. AttachSkin clones a template under the body,
 * moves each piece of its SkinModel to the part FindPart returns, and destroys the emptied clone.
 * The caller keeps the returned references and gives them to DetachSkin.
 */
#include "src/skins/SkinModel.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace ink {

// A child is tested before its own descendants, and its whole subtree before the next sibling, so
// with duplicate names the first branch wins.
eng::GameObject* FindPart(eng::GameObject& root, const std::string& name) {
    for (eng::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (eng::GameObject* found = FindPart(child->gameObject(), name)) return found;
    }
    return nullptr;
}

namespace {
void SetLayerRecursively(eng::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (eng::Transform* child : object.transform().children())
        SetLayerRecursively(child->gameObject(), layer);
}
}  // namespace

std::vector<eng::Ref<eng::GameObject>> AttachSkin(eng::GameObject& body, const std::string& templatePath) {
    std::vector<eng::Ref<eng::GameObject>> worn;
    if (templatePath.empty()) return worn;
    eng::GameObject* clone = eng::Resources::Instantiate(templatePath, &body.transform());
    if (!clone) return worn;  // Resources logs the missing template
    auto* model = clone->GetComponent<SkinModel>();
    if (model) {
        for (const SkinModel::Piece& piece : model->pieces) {
            eng::GameObject* object = piece.object.Get();
            if (!object) continue;
            eng::GameObject* part = FindPart(body, piece.part);
            if (!part) {
                eng::Log::Warning("skin {} has a piece for part {}, which {} lacks", templatePath, piece.part,
                                  body.name());
                continue;
            }
            // The piece leaves the clone here, which is what lets it survive the Destroy below;
            // false keeps its local pose, now relative to the part.
            object->transform().SetParent(&part->transform(), false);
            SetLayerRecursively(*object, body.layer());
            worn.emplace_back(object);
        }
    } else {
        eng::Log::Warning("skin template {} has no SkinModel", templatePath);
    }
    // Pieces that found no part are still under the clone and go with it.
    body.scene().Destroy(clone);
    return worn;
}

// A reference whose object is already gone gives null and is skipped. The list ends empty, so a
// second call does nothing.
void DetachSkin(std::vector<eng::Ref<eng::GameObject>>& worn) {
    for (auto& piece : worn)
        if (eng::GameObject* object = piece.Get()) object->scene().Destroy(object);
    worn.clear();
}

}  // namespace ink
