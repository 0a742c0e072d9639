#pragma once
// HandedText: a text that names the sides of the screen, in its right-handed and left-handed
// wording; it shows the one for the player's layout each time it becomes active.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace ink {

class HandedText : public eng::Component {
public:
    ENG_COMPONENT(HandedText)

    eng::Ref<eng::Text> text;  // the text on this object when unset
    std::string rightHanded;
    std::string leftHanded;

    void OnEnable() override;
};

}  // namespace ink
