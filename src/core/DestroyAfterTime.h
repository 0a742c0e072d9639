#pragma once
#include "engine/scene/Component.h"

namespace ink {

// Destroys its object timeToDestroy seconds (scaled time) after it is enabled.
class DestroyAfterTime : public eng::Component {
public:
    ENG_COMPONENT(DestroyAfterTime)

    float timeToDestroy = 5.0f;

    void OnEnable() override;
};

}  // namespace ink
