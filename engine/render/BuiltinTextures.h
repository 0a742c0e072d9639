#pragma once
// Small textures the renderer itself needs, made on first use (and again if the store was cleared).
#include "engine/render/TextureStore.h"

namespace eng {

class BuiltinTextures {
public:
    // A white dot whose alpha falls off smoothly to the edge (particles, blob shadows).
    static TextureId SoftDot();
};

}  // namespace eng
