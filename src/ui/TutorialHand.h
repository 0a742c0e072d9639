#pragma once
// TutorialHand: the hand of the drawing hint. While it is on, its hand slides along the template
// the game canvas shows, from the first point to the last at a steady pace, rests there, and
// starts over; a new template starts it over on that one, and with no template the hand hides.
// The template is laid out in this object's own rectangle exactly as the ghost is laid out in the
// ghost's, so a hand object stretched over the ghost traces its dashes. It runs on real time:
// drawing slows the game's time down.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/drawing/gesture/GesturePattern.h"
#include "engine/scene/Fresh.h"

namespace ink {

class GameCanvas;

class TutorialHand : public eng::Component {
public:
    ENG_COMPONENT(TutorialHand)

    TutorialHand() = default;
    TutorialHand(const TutorialHand&);  // the compiler's, made where the referenced types are complete

    eng::Ref<GameCanvas> canvas;        // whose template the hand traces
    eng::Ref<eng::RectTransform> hand;  // the moving sprite (a child), placed by its pivot
    float speed = 700.0f;               // canvas units a second along the template
    float restSeconds = 0.6f;           // the pause on the last point before starting over

    // Seconds from the first point to the last, and of a whole loop with the rest; 0 and 0
    // without a template.
    float DrawSeconds() const;
    float CycleSeconds() const;

    void OnEnable() override;
    void Update() override;

private:
    struct Stroke {
        std::vector<glm::vec2> points;
        std::vector<float> along;  // distance from the stroke's start to each point
    };

    // Lays the path out again when the template or the rectangle changed; true for a new template.
    bool Refresh();
    glm::vec2 PointAt(float distance) const;
    void Place();

    eng::Fresh<std::vector<Stroke>> strokes_;
    eng::Fresh<float> length_{0.0f};
    eng::Fresh<float> elapsed_{0.0f};  // real seconds into the loop
    eng::Fresh<std::shared_ptr<const GesturePattern>> laidPattern_;
    eng::Fresh<glm::vec2> laidSize_{-1.0f};
    eng::Fresh<glm::vec2> laidPivot_{-1.0f};
};

}  // namespace ink
