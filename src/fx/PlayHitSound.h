#pragma once
// Sounds the (rate-limited) hit sound once when its object first ticks: for objects that should
// make a hit sound as they appear.
#include "engine/scene/Component.h"

namespace ink {

class PlayHitSound : public eng::Component {
public:
    ENG_COMPONENT(PlayHitSound)

    void Start() override;
};

}  // namespace ink
