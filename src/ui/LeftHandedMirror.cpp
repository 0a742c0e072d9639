/*
 * Records right-handed placements and writes them back, mirrored or as they were, when enabled and
 * whenever the accessibility settings report a change in between. Each pass starts from the
 * recorded values, so applying the same side twice changes nothing.
 */
#include "src/ui/LeftHandedMirror.h"

#include "src/game/Accessibility.h"

namespace ink {

void LeftHandedMirror::Add(eng::RectTransform& rect) {
    placements.push_back(
        {&rect, rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.offsetMin(), rect.offsetMax()});
}

void LeftHandedMirror::Apply(bool leftHanded) {
    mirrored_ = leftHanded;
    for (const Placement& p : placements) {
        eng::RectTransform* rect = p.rect.Get();
        if (!rect) continue;
        glm::vec2 anchorMin = p.anchorMin, anchorMax = p.anchorMax, pivot = p.pivot;
        glm::vec2 offsetMin = p.offsetMin, offsetMax = p.offsetMax;
        if (leftHanded) {
            // Left and right edges trade places, which keeps min below max: anchors 0 to 0.25 with
            // offsets 20 and 120 become 0.75 to 1 with -120 and -20.
            anchorMin.x = 1.0f - p.anchorMax.x;
            anchorMax.x = 1.0f - p.anchorMin.x;
            pivot.x = 1.0f - p.pivot.x;
            offsetMin.x = -p.offsetMax.x;
            offsetMax.x = -p.offsetMin.x;
        }
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetOffsetMin(offsetMin);
        rect->SetOffsetMax(offsetMax);
    }
}

void LeftHandedMirror::OnEnable() {
    Apply(Accessibility::IsLeftHanded());
    if (!subscribed_)
        Accessibility::OnChanged().Subscribe(this, [this] { Apply(Accessibility::IsLeftHanded()); });
    subscribed_ = true;
}

void LeftHandedMirror::OnDisable() {
    if (subscribed_) Accessibility::OnChanged().Unsubscribe(this);
    subscribed_ = false;
}

}  // namespace ink
