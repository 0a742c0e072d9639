#pragma once
// LeftHandedMirror: the controls that sit under the thumb, mirrored left for right for a left-handed
// player. Each rectangle keeps the placement it was built with (the right-handed one); the mirror
// flips its anchors, pivot and horizontal offsets about the middle of its parent. Glyphs inside keep
// their direction, so an arrow still points the way its area walks.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace ink {

class LeftHandedMirror : public eng::Component {
public:
    ENG_COMPONENT(LeftHandedMirror)

    struct Placement {
        eng::Ref<eng::RectTransform> rect;
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, offsetMin{0.0f}, offsetMax{0.0f};
    };
    std::vector<Placement> placements;

    // Records rect's current placement as its right-handed one (call it while building).
    void Add(eng::RectTransform& rect);
    // Puts every rectangle in its right-handed or mirrored place.
    void Apply(bool leftHanded);
    bool IsMirrored() const { return mirrored_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Fresh<bool> mirrored_{false};
    eng::Fresh<bool> subscribed_{false};
};

}  // namespace ink
