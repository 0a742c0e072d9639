#pragma once
// Base of everything that draws in the 3D scene: visibility, sorting and the shadow flag.
#include <string>

#include "engine/scene/Component.h"

namespace eng {

class Renderer : public Component {
public:
    // Drawn when the component is enabled, its object is active and this flag is set.
    bool visible = true;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    bool isVisible() const { return visible && isActiveAndEnabled(); }
};

}  // namespace eng
