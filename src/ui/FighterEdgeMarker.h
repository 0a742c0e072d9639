#pragma once
// FighterEdgeMarker: an arrow at the edge of the match screen pointing at a fighter the camera has
// lost for a moment (knocked high or far), so the player always knows where the fight went. It
// hides while the fighter is in the picture and outside the fight.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace ink {

class Character;

class FighterEdgeMarker : public eng::Component {
public:
    ENG_COMPONENT(FighterEdgeMarker)

    bool forPlayer = false;                // which fighter of the current level it marks
    eng::Ref<eng::RectTransform> area;     // where the marker may stand (the safe area)
    eng::Ref<eng::RectTransform> marker;   // its pivot centred; the arrow points along its +x
    float inset = 80.0f;                   // the marker's half size, kept inside the area

    bool IsShowing() const;
    void LateUpdate() override;

    // Where a viewport point outside the picture is marked: the point on the picture's border
    // towards it, seen from the centre ([0, 1] on both axes), and the arrow's angle in degrees
    // (0 points right, counter-clockwise). False while the point is inside the picture.
    static bool EdgePlacement(glm::vec3 viewport, glm::vec2& edge, float& angleDegrees);

private:
    Character* Fighter() const;
    void Show(bool show);
};

}  // namespace ink
