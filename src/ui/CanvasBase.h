#pragma once
// CanvasBase: switches a canvas, and with it its pointer input, on and off.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace ink {

class CanvasBase : public eng::Component {
public:
    ENG_COMPONENT(CanvasBase)

    // Taken from this object when it wakes.
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::GraphicRaycaster> graphicRaycaster;

    // The canvas, and the raycaster too when includingRaycaster.
    void SetActiveCanvas(bool isEnable, bool includingRaycaster);
    // The canvas and the raycaster together.
    void SetActiveRaycaster(bool isEnable);

    void Awake() override;
};

}  // namespace ink
