#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/ui/UiParts.h"

namespace eng {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f;
}

void CanvasGroup::Combine(Effect& e) const {
    if (!enabled() || destroyed()) return;
    if (ignoreParentGroups_) e = Effect{};
    e.alpha *= alpha_;
    e.interactable = e.interactable && interactable_;
    e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts_;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // Asked by every button each frame: the usual few groups stay on the stack. Applied from the
    // root down, as the alpha's rounding depends on the order.
    std::array<const CanvasGroup*, 8> near{};
    std::size_t count = 0;
    std::vector<const CanvasGroup*> more;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* g = UiParts::Of(t->gameObject()).group) {
            if (count < near.size())
                near[count++] = g;
            else
                more.push_back(g);
        }
    Effect e;
    for (auto it = more.rbegin(); it != more.rend(); ++it) (*it)->Combine(e);
    while (count > 0) near[--count]->Combine(e);
    return e;
}

}  // namespace eng
