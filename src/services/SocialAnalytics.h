#pragma once
// Starts the social SDK once per run and sends it the app-activation event. Only the first of these
// components lives: one in a newly loaded scene destroys its object and starts nothing.
#include "engine/scene/Component.h"

namespace ink {

class SocialAnalytics : public eng::Component {
public:
    ENG_COMPONENT(SocialAnalytics)
    static bool isExsist;

    void Awake() override;
};

}  // namespace ink
