#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace ink {

// Sends _downKey on the event bus when the pointer goes down on its object and _upKey when that
// pointer comes up (both with no parameters). The object needs a graphic the pointer can hit.
class ButtonPointerListener : public eng::Component,
                              public eng::IPointerDownHandler,
                              public eng::IPointerUpHandler {
public:
    ENG_COMPONENT(ButtonPointerListener)

    std::string _downKey;
    std::string _upKey;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
};

}  // namespace ink
