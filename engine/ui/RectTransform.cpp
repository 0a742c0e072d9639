/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and a Transform
 * position. Rectangles are not stored: rect() asks up through the parents each time. The
 * Transform's x and y are written by ApplyToTransform, and since other code may move the Transform
 * too, writtenLocal_ keeps the last known value so that SyncFromTransform can fold outside moves
 * into anchoredPosition_ before a change. Screen queries first reapply the positions of the whole
 * parent chain, then use the world matrix.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/ui/Canvas.h"

namespace eng {

RectTransform& UiBehaviour::rectTransform() const {
    return RectTransform::Of(gameObject());
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = UiParts::Of(object).rect) return *r;
    return *object.AddComponent<RectTransform>();
}

// A parent object without a RectTransform also gives null, so this element then counts as the top
// of its UI.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? UiParts::Of(p->gameObject()).rect : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = UiParts::Of(t->gameObject()).canvas) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = UiParts::Of(t->gameObject()).canvas) found = c;
    return found;
}

// If 10 was written and a tween moves x to 25, anchoredPosition_ gains 15 and writtenLocal_
// becomes 25, so a second call adds nothing.
void RectTransform::SyncFromTransform() const {
    const glm::vec3& local = transform().localPosition();
    const glm::vec2 now{local.x, local.y};
    if (now != writtenLocal_) {
        anchoredPosition_ += now - writtenLocal_;
        writtenLocal_ = now;
    }
}

glm::vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

UiRect RectTransform::ComputeRect(glm::vec2 parentSize) const {
    // With a parent 400 wide, anchors 0 and 1, sizeDelta -40 and pivot 0.5, the width is 360 and
    // the left edge lies at -180.
    const glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

UiRect RectTransform::rect() const {
    RectTransform* parent = parentRect();
    if (!parent)
        if (auto* c = UiParts::Of(gameObject()).canvas) {
            const glm::vec2 s = c->canvasSize();
            // A canvas at the top is centred on its origin whatever its own anchors, pivot and
            // sizeDelta say.
            return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
        }
    return ComputeRect(parent ? parent->rect().size() : glm::vec2(0.0f));
}

void RectTransform::ApplyToTransform(const UiRect& parentRect) {
    SyncFromTransform();
    // The pivot picks a point between the anchors: a parent spanning -200 to 200 with anchors 0
    // and 1 and pivot 0.25 gives -100.
    const glm::vec2 anchorRef =
        parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const glm::vec2 local = anchorRef + anchoredPosition_;
    glm::vec3 p = transform().localPosition();
    if (p.x != local.x || p.y != local.y) {
        p.x = local.x;
        p.y = local.y;
        transform().SetLocalPosition(p);
    }
    // Without this record the next sync would take the position just written for an outside move
    // and add it again.
    writtenLocal_ = local;
}

void RectTransform::Apply() {
    RectTransform* parent = parentRect();
    if (!parent) {
        if (auto* c = UiParts::Of(gameObject()).canvas) {
            c->RefreshRootTransform();
            return;
        }
        ApplyToTransform(UiRect{});
        return;
    }
    ApplyToTransform(parent->rect());
}

void RectTransform::ApplyChain() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    // Runs from the top down, so a top canvas refreshes its root Transform before the elements
    // under it are placed.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Apply();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    SyncFromTransform();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    SyncFromTransform();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}
void RectTransform::SetPivot(glm::vec2 v) {
    SyncFromTransform();
    pivot_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Syncing must come first: otherwise the sync inside Apply would add a pending outside move on
    // top of v.
    SyncFromTransform();
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    SyncFromTransform();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Moves the lower-left edges only: the upper-right ones stay where they are.
    const glm::vec2 max = offsetMax();
    // With offsetMax 50, v 10 and pivot 0.5, sizeDelta becomes 40 and the position 30, which gives
    // offsetMax 50 again. Reading offsetMax() has already synced.
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    Apply();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_ * pivot_;
    Apply();
}

// The pivot is kept, so the position given is that of the pivot relative to the corner, not of the
// element's own corner.
void RectTransform::DriveFromLayout(glm::vec2 anchoredPosition, glm::vec2 size) {
    SyncFromTransform();
    anchorMin_ = anchorMax_ = {0.0f, 1.0f};
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    SyncFromTransform();
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    Apply();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SyncFromTransform();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Margins 10 and 20 with pivot 0.5 give a sizeDelta of -30 and a position of 10 - 15 = -5.
    anchoredPosition_ = glm::vec2(left, bottom) + sizeDelta_ * pivot_;
    Apply();
}

void RectTransform::SetSize(glm::vec2 size) {
    RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->rect().size() : glm::vec2(0.0f);
    SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

glm::mat4 RectTransform::localToScreenMatrix() const {
    // Bringing positions up to date writes Transforms, so this const query and those built on it
    // can move objects.
    const_cast<RectTransform*>(this)->ApplyChain();
    return transform().localToWorldMatrix();
}

void RectTransform::GetWorldCorners(glm::vec2 out[4]) const {
    const glm::mat4 m = localToScreenMatrix();
    const UiRect r = rect();
    const glm::vec2 c[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(c[i], 0.0f, 1.0f));
}

UiRect RectTransform::pixelRect() const {
    glm::vec2 c[4];
    GetWorldCorners(c);
    // Rotation can put any of the four corners at an extreme, so all of them are compared.
    glm::vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    // The element lies in its local z = 0 plane, seen straight on: solve the 2×2 part of the matrix.
    const glm::mat4 m = localToScreenMatrix();
    // glm indexes by column, then row, so b comes from m[1][0]. The inverse below is Cramer's rule
    // on the point with the translation removed.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 rhs = screen - glm::vec2(m[3][0], m[3][1]);
    local = {(d * rhs.x - b * rhs.y) / det, (a * rhs.y - c * rhs.x) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

glm::vec2 RectTransform::LocalPointToScreen(glm::vec2 local) const {
    return glm::vec2(localToScreenMatrix() * glm::vec4(local, 0.0f, 1.0f));
}

}  // namespace eng
