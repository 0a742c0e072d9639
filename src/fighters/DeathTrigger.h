#pragma once
#include "engine/scene/Component.h"

namespace ink {

// A trigger volume (off the ends of a platform, under it) that kills any
// fighter entering it.
class DeathTrigger : public eng::Component {
public:
    ENG_COMPONENT(DeathTrigger)

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace ink
