/*
 * Finds the scene's sun by walking the objects in scene order and stopping at the first enabled
 * light on a live, active object.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/app/Engine.h"

namespace eng {

DirectionalLight* DirectionalLight::Find() {
    if (!Engine::Exists()) return nullptr;
    for (const auto& object : Engine::Get().scene().objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        if (auto* light = object->GetComponent<DirectionalLight>(); light && light->enabled()) return light;
    }
    return nullptr;
}

}  // namespace eng
