/*
 * Finds the canvas and raycaster on its own object on waking, then enables or disables them,
 * skipping whichever is missing.
 */
#include "src/ui/CanvasBase.h"

namespace ink {

void CanvasBase::Awake() {
    canvas = gameObject().GetComponent<eng::Canvas>();
    graphicRaycaster = gameObject().GetComponent<eng::GraphicRaycaster>();
}

void CanvasBase::SetActiveCanvas(bool isEnable, bool includingRaycaster) {
    if (eng::Canvas* c = canvas.Get()) c->SetEnabled(isEnable);
    // When this is false the raycaster keeps its present state.
    if (includingRaycaster)
        if (eng::GraphicRaycaster* r = graphicRaycaster.Get()) r->SetEnabled(isEnable);
}

void CanvasBase::SetActiveRaycaster(bool isEnable) {
    SetActiveCanvas(isEnable, true);
}

}  // namespace ink
