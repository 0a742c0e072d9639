/*
 * Keeps the list of enabled canvases and runs two top-down walks over their trees. The layout walk
 * writes the rectangles into the Transforms; the collect walk reads those Transforms, so layout
 * has to run first for the positions to be current. Both hand the parent's rectangle down and stop
 * at a node that is inactive, destroyed or without a RectTransform, which leaves out its subtree.
 * DrawRoots decides which canvases start a collect walk and in what order, and the position in the
 * output is the draw order.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "engine/app/EngineState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/UiParts.h"

namespace eng {

namespace {

struct Canvases {
    // Borrowed pointers: a canvas enters in its OnEnable and leaves in its OnDisable.
    std::vector<Canvas*> list;
};
std::vector<Canvas*>& Registry() {
    return EngineState<Canvases>::Get().list;
}

// Translation, then rotation, then scale, as a Transform composes them. An identity rotation or
// unit scale is skipped to save a matrix product per node.
glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
    const glm::quat& q = t.localRotation();
    if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) m *= glm::mat4_cast(q);
    const glm::vec3& s = t.localScale();
    if (s != glm::vec3(1.0f)) m = glm::scale(m, s);
    return m;
}

bool Usable(const GameObject& go) {
    return go.activeInHierarchy() && !go.destroyed();
}

// The parent is settled before its children because their rectangles are computed from its size. A
// canvas's enabled flag is not looked at here, so a disabled nested canvas is still laid out.
void LayoutNode(Transform& t, const UiRect& parentRect, bool isRoot) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.destroyed()) return;
    const UiParts parts = UiParts::Of(go);
    if (!parts.rect) return;
    UiRect r;
    // A root canvas has no parent rectangle to resolve against; it is placed over the window and
    // uses its own rectangle.
    if (isRoot && parts.canvas) {
        parts.canvas->RefreshRootTransform();
        r = parts.rect->rect();
    } else {
        // The fitter goes first so that what it changes on the rectangle is already in the
        // Transform and in r.
        if (parts.fitter && parts.fitter->enabled()) parts.fitter->Fit(parentRect);
        parts.rect->ApplyToTransform(parentRect);
        r = parts.rect->ComputeRect(parentRect.size());
    }
    // Runs before the recursion, so the children are laid out with what the group has set on them.
    if (parts.layoutGroup && parts.layoutGroup->enabled()) parts.layoutGroup->Arrange(r);
    for (Transform* child : t.children()) LayoutNode(*child, r, false);
}

// The members hold for one whole draw root. What changes on the way down travels as arguments of
// Node, by value for the effect and the raycast flag, so one subtree's groups do not reach its
// siblings.
struct Walk {
    std::vector<UiDrawItem>& out;
    bool pressScale;
    float pixelScale;
    Canvas* start;

    void Node(Transform& t, const glm::mat4& parentWorld, const UiRect& parentRect,
              CanvasGroup::Effect effect, bool raycastable, bool isStart) {
        GameObject& go = t.gameObject();
        if (!go.activeSelf() || go.destroyed()) return;
        const UiParts parts = UiParts::Of(go);
        if (!parts.rect) return;
        // A disabled nested canvas hides its subtree. One that overrides sorting has its own entry
        // in DrawRoots and would be drawn twice if it were entered here.
        if (!isStart && parts.canvas && (!parts.canvas->enabled() || parts.canvas->overrideSorting())) return;
        if (parts.raycaster && !parts.raycaster->enabled()) raycastable = false;
        UiRect r;
        glm::mat4 world;
        // The start takes its matrix from the scene, since its parents are not walked. Below it
        // the matrices are multiplied up here, which lets the press scale reach the children
        // without touching a Transform.
        if (isStart) {
            r = parts.rect->rect();
            world = t.localToWorldMatrix();
        } else {
            r = parts.rect->ComputeRect(parentRect.size());
            world = parentWorld * LocalMatrix(t);
        }
        if (parts.group) parts.group->Combine(effect);
        // Scales about the element's local origin. The rectangle r stays at its resting size; only
        // the matrix carries the animation.
        if (pressScale && parts.button) {
            const float s = parts.button->visualScale();
            if (s != 1.0f) world = glm::scale(world, glm::vec3(s, s, 1.0f));
        }
        // An object's own graphics are listed before its children's, so the children draw on top.
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* g = parts.graphics[std::size_t(i)];
            if (g->enabled()) out.push_back({g, world, r, effect, raycastable, pixelScale});
        }
        for (Transform* child : t.children()) Node(*child, world, r, effect, raycastable, false);
    }
};

// Order key of a draw root: sorting order, then the hierarchy (sibling order under shared
// ancestors, the first-enabled serial between separate trees).
struct RootKey {
    int order;
    std::uint64_t treeSerial;
    const Transform* top;
    std::vector<int> path;
};

}  // namespace

void CanvasWalker::Register(Canvas* canvas) {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), canvas) == r.end()) r.push_back(canvas);
}

void CanvasWalker::Unregister(Canvas* canvas) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), canvas), r.end());
}

const std::vector<Canvas*>& CanvasWalker::canvases() {
    return Registry();
}

void CanvasWalker::Reset() {
    Registry().clear();
}

void CanvasWalker::LayoutAll() {
    auto roots = Registry();  // layout code may enable or disable canvases
    for (Canvas* c : roots) {
        // Laying out an earlier canvas may have removed this one, so the copied pointer is looked
        // up by address before it is dereferenced.
        if (std::find(Registry().begin(), Registry().end(), c) == Registry().end()) continue;
        if (!Usable(c->gameObject()) || !c->isRootCanvas()) continue;
        LayoutNode(c->transform(), UiRect{}, true);
    }
}

void CanvasWalker::LayoutSubtree(RectTransform& rect) {
    RectTransform* parent = rect.parentRect();
    // A rectangle with neither a parent rectangle nor a canvas is laid out against an empty one.
    const bool root = !parent && UiParts::Of(rect.gameObject()).canvas;
    LayoutNode(rect.transform(), parent ? parent->rect() : UiRect{}, root);
}

std::vector<Canvas*> CanvasWalker::DrawRoots() {
    std::vector<std::pair<RootKey, Canvas*>> keyed;
    std::vector<std::pair<const Transform*, std::uint64_t>> treeSerials;
    for (Canvas* c : Registry()) {
        if (!c->isActiveAndEnabled() || c->destroyed() || !Usable(c->gameObject())) continue;
        if (!c->isRootCanvas() && !c->overrideSorting()) continue;
        RootKey k{c->sortingOrder(), c->serial(), nullptr, {}};
        const Transform* t = &c->transform();
        // Records the sibling indices from the canvas upwards, then reverses them to read from the
        // top down. The topmost object's own index is left out, as separate trees are ordered by
        // serial.
        for (; t->parent(); t = t->parent()) k.path.push_back(t->GetSiblingIndex());
        std::reverse(k.path.begin(), k.path.end());
        k.top = t;
        keyed.push_back({std::move(k), c});
    }
    // Canvases in one tree sort by their sibling paths; the tree's place is its earliest canvas.
    for (auto& [k, c] : keyed) {
        auto it =
            std::find_if(treeSerials.begin(), treeSerials.end(), [&top = k.top](auto& e) { return e.first == top; });
        if (it == treeSerials.end())
            treeSerials.push_back({k.top, k.treeSerial});
        else
            it->second = std::min(it->second, k.treeSerial);
    }
    // Needs a second pass because a tree's lowest serial is known only after its last canvas.
    // Canvases with serials 5 and 2 in one tree both get 2 and so come before a tree whose lowest
    // is 3.
    for (auto& [k, c] : keyed)
        for (auto& e : treeSerials)
            if (e.first == k.top) k.treeSerial = e.second;
    // Paths compare element by element and a prefix comes first: {0,2} before {0,2,1} before
    // {0,3}. At equal sorting order, a canvas nested in another therefore draws above it.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
        return std::tie(a.first.order, a.first.treeSerial, a.first.path) <
               std::tie(b.first.order, b.first.treeSerial, b.first.path);
    });
    std::vector<Canvas*> out;
    for (auto& [k, c] : keyed) out.push_back(c);
    return out;
}

void CanvasWalker::Collect(std::vector<UiDrawItem>& out, bool pressScale) {
    out.clear();
    for (Canvas* c : DrawRoots()) {
        Canvas* root = c->isRootCanvas() ? c : c->rectTransform().rootCanvas();
        Walk walk{out, pressScale, root ? root->scaleFactor() : 1.0f, c};
        // A canvas that overrides sorting inherits what lies above it.
        CanvasGroup::Effect effect;
        bool raycastable = true;
        bool visible = true;
        // The walk starts at the canvas itself, so the state of its ancestors is gathered here.
        // They are applied from the outermost inwards, because a group that ignores its parents
        // wipes what came before it.
        if (!c->isRootCanvas()) {
            std::vector<Transform*> above;
            for (Transform* t = c->transform().parent(); t; t = t->parent()) above.push_back(t);
            for (auto it = above.rbegin(); it != above.rend(); ++it) {
                const UiParts parts = UiParts::Of((*it)->gameObject());
                // Overriding the sorting does not free a canvas from a disabled canvas above it.
                if (parts.canvas && !parts.canvas->enabled()) visible = false;
                if (parts.raycaster && !parts.raycaster->enabled()) raycastable = false;
                if (parts.group) parts.group->Combine(effect);
            }
        }
        if (visible) walk.Node(c->transform(), glm::mat4(1.0f), UiRect{}, effect, raycastable, true);
    }
}

}  // namespace eng
