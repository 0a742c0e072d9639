#pragma once
// A soft round shadow on the ground under its object (the fighters carry one). It shrinks and
// fades as the object rises, and disappears once the object is below the ground (it fell off).
// The ground may be bounded (a platform): the shadow fades out as it nears the rim and is gone past
// it, so it never hangs over the void.
#include <glm/glm.hpp>
#include <limits>

#include "engine/scene/Component.h"

namespace eng {

class BlobShadow : public Component {
public:
    ENG_COMPONENT(BlobShadow)
    BlobShadow() { WatchInScene(); }  // the arena finds its fighters' shadows every frame
    float radius = 0.6f;
    float opacity = 0.35f;
    float groundHeight = 0.0f;  // world y of the surface the shadow lies on
    float fadeHeight = 3.0f;    // gone at this height above the ground
    // The ground's extent in world x and z; unbounded unless set.
    glm::vec2 groundMin{-std::numeric_limits<float>::infinity()};
    glm::vec2 groundMax{std::numeric_limits<float>::infinity()};

    // The shadow's strength for an object at height y: 1 on the ground, 0 at fadeHeight and below ground.
    float StrengthAt(float y) const;
    // The same for an object at p, also fading over the last radius before the ground's rim.
    float StrengthAt(glm::vec3 p) const;
};

}  // namespace eng
