#pragma once
// A soft round shadow on the ground under its object (the fighters carry one). It shrinks and
// fades as the object rises, and disappears once the object is below the ground (it fell off).
#include "engine/scene/Component.h"

namespace eng {

class BlobShadow : public Component {
public:
    ENG_COMPONENT(BlobShadow)
    float radius = 0.6f;
    float opacity = 0.35f;
    float groundHeight = 0.0f;  // world y of the surface the shadow lies on
    float fadeHeight = 3.0f;    // gone at this height above the ground

    // The shadow's strength for an object at height y: 1 on the ground, 0 at fadeHeight and below ground.
    float StrengthAt(float y) const;
};

}  // namespace eng
