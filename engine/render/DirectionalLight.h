#pragma once
// The sun: light that travels along its object's forward. The first enabled one lights the scene.
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace eng {

class DirectionalLight : public Component {
public:
    ENG_COMPONENT(DirectionalLight)
    Color color{1.0f, 0.98f, 0.94f, 1.0f};
    float intensity = 1.0f;

    glm::vec3 direction() const { return transform().forward(); }
    static DirectionalLight* Find();  // the first enabled light on an active object, or null
};

}  // namespace eng
