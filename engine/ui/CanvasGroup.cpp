#include "engine/ui/CanvasGroup.h"

#include <algorithm>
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
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* g = UiParts::Of(t->gameObject()).group) groups.push_back(g);
    Effect e;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->Combine(e);
    return e;
}

}  // namespace eng
