#pragma once
#include "engine/scene/Component.h"

namespace ink {

class Character;

// Hands the fighter to every body collider marker below it, before the first
// frame tick.
class CollisionManager : public eng::Component {
public:
    ENG_COMPONENT(CollisionManager)

    eng::Ref<Character> character;

    void Init(Character* owner) { character = owner; }
    void Start() override;

    // Authoring helper for fighter templates: a Body marker on every collider's
    // object below root that has none yet.
    static void AddBodyMarkers(eng::GameObject& root);
};

}  // namespace ink
