#pragma once
// The badge on the menu's missions button: shown while some mission waits for its claim.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ink {

class MissionsBadge : public eng::Component {
public:
    ENG_COMPONENT(MissionsBadge)

    eng::Ref<eng::GameObject> badge;

    bool IsShown() const;
    // Checked every frame: completions, skips and claims all change it, and the set holds a few.
    void Update() override;
    void OnEnable() override { Update(); }
};

}  // namespace ink
