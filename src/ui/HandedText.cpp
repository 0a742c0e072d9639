/*
 * Picks the wording when the object is enabled; a later layout change shows at the next enable.
 */
#include "src/ui/HandedText.h"

#include "engine/scene/GameObject.h"
#include "src/game/Accessibility.h"

namespace ink {

void HandedText::OnEnable() {
    eng::Text* target = text.Get() ? text.Get() : gameObject().GetComponent<eng::Text>();
    if (target) target->SetText(Accessibility::IsLeftHanded() ? leftHanded : rightHanded);
}

}  // namespace ink
