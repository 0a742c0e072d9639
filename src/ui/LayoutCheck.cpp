/*
 * Turns the canvases as they are laid out now into a list of layout faults. The short Find gathers
 * the visible texts and buttons and hands them to the full Find, which tests each text alone, then
 * against the later texts, and last the buttons against the texts. Rectangles are in window
 * pixels, so items of different canvases can be compared directly, and the sameLayer callback
 * decides which canvases are compared at all. Faults hold raw pointers to texts and buttons, so
 * Describe must run while those still exist.
 */
#include "src/ui/LayoutCheck.h"

#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/PopupBase.h"
#include "src/ui/ScreensManager.h"

namespace ink {

namespace {

// Walks up the parents and puts each name in front, so the root comes first: Label under Panel
// under Hud gives Hud/Panel/Label.
std::string Path(const eng::Component& component) {
    std::string path = component.gameObject().name();
    for (const eng::Transform* t = component.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

std::string Name(const eng::Text* text) {
    if (!text) return "?";
    return Path(*text) + " \"" + text->text() + "\"";
}

// The graphic's rectangle on the window.
eng::UiRect Bounds(const glm::mat4& world, const eng::UiRect& local) {
    // All four corners are transformed, since a rotated or flipped rectangle can have its extremes
    // at any of them: 10 by 4 turned a quarter becomes 4 by 10. The first corner replaces the
    // far-apart seeds.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2& c : {local.min(), glm::vec2(local.x + local.width, local.y), local.max(),
                               glm::vec2(local.x, local.y + local.height)}) {
        const glm::vec4 p = world * glm::vec4(c, 0.0f, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A button's own label and icon sit on it by design.
bool Under(const eng::Component& component, const eng::Button& button) {
    // Starts at the component's own transform, so a text on the button's own object counts as well
    // as one nested deeper.
    for (const eng::Transform* t = &component.transform(); t; t = t->parent())
        if (t == &button.transform()) return true;
    return false;
}

// The safe area in the same window pixels as the boxes: the root canvas inset by the margins.
eng::UiRect SafeArea(const eng::TextBox& t, const eng::Insets& safe) {
    // The margins are in reference units and need the canvas scale: at 0.5, a bottom margin of 72
    // and a top one of 96 raise the lower edge by 36 pixels and take 84 off the height.
    const float s = t.pixelScale;
    // Window pixels run up from the bottom.
    return {t.canvas.x + safe.left * s, t.canvas.y + safe.bottom * s,
            t.canvas.width - (safe.left + safe.right) * s, t.canvas.height - (safe.top + safe.bottom) * s};
}

bool Inside(const eng::UiRect& inner, const eng::UiRect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

}  // namespace

std::string LayoutFault::Describe() const {
    switch (kind) {
        case Kind::Overlap:
            return Name(text) + " overlaps " + Name(other);
        case Kind::OutsideSafeArea:
            return Name(text) + " leaves the safe area";
        case Kind::ButtonOverText:
            return (button ? Path(*button) : std::string("?")) + " covers " + Name(text);
        case Kind::DoesNotFit:
            // The sizes are cut to whole pixels, so an ink width of 120.9 prints as 120.
            return Name(text) + " does not fit its box (" + std::to_string(int(ink.width)) + "x" +
                   std::to_string(int(ink.height)) + " in " + std::to_string(int(box.width)) + "x" +
                   std::to_string(int(box.height)) + " px)";
    }
    return {};
}

LayoutCheck::Options LayoutCheck::ForScreens() {
    Options options;
    options.sameLayer = [](const eng::Canvas* a, const eng::Canvas* b) {
        // Looked up on each call, so the answer follows the screens shown at that moment, not
        // those shown when the options were made.
        auto* screens = ScreensManager::InstanceIfCreated();
        if (!screens) return false;
        const ScreenBase* universal = screens->universalScreen.Get();
        if (!universal || !universal->IsActive()) return false;
        const eng::Canvas* u = universal->screenCanvas.Get();
        // The bar's canvas may come as either argument and is moved into a. If neither is the
        // bar's, a still differs from u after the swap and the pair is not compared.
        if (a != u) std::swap(a, b);
        if (a != u || !b) return false;
        // The bar stays in sight over the current screen and under the popups shown on it.
        const ScreenBase* current = screens->currentScreen.Get();
        if (current && current->IsActive() && current->screenCanvas.Get() == b) return true;
        const std::vector<eng::Ref<PopupBase>>& shown = screens->showedPopups;
        for (const eng::Ref<PopupBase>& popup : shown)
            if (popup && popup->IsActive() && popup->screenCanvas.Get() == b) return true;
        return false;
    };
    return options;
}

std::vector<LayoutFault> LayoutCheck::Find(const Options& options) {
    return Find(eng::VisibleTextBoxes(), VisibleButtons(), options);
}

std::vector<LayoutFault> LayoutCheck::Find(const std::vector<eng::TextBox>& texts, const Options& options) {
    return Find(texts, {}, options);
}

std::vector<ButtonBox> LayoutCheck::VisibleButtons(float minAlpha) {
    // Layout runs before the items are collected, because their rectangles and matrices are read
    // below.
    eng::CanvasWalker::LayoutAll();
    std::vector<eng::UiDrawItem> items;
    eng::CanvasWalker::Collect(items, false);
    std::vector<ButtonBox> out;
    for (const eng::UiDrawItem& item : items) {
        // The button is looked up on the graphic's own object, so a label or icon on a child
        // object adds no box.
        const auto* button = item.graphic->gameObject().GetComponent<eng::Button>();
        if (!button || !button->isActiveAndEnabled()) continue;  // a greyed-out button is drawn all the same
        // Inherited and own alpha multiply: 0.5 times 0.08 is 0.04, below the default 0.05, so
        // that body is skipped.
        if (item.effect.alpha * item.graphic->color().a < minAlpha) continue;
        out.push_back({button, item.graphic->rectTransform().rootCanvas(), Bounds(item.world, item.rect)});
    }
    return out;
}

std::vector<LayoutFault> LayoutCheck::Find(const std::vector<eng::TextBox>& texts,
                                           const std::vector<ButtonBox>& buttons, const Options& options) {
    std::vector<LayoutFault> faults;
    const float slack = options.slackPixels;
    auto together = [&](const eng::Canvas* a, const eng::Canvas* b) {
        // Items on one canvas are compared without asking the callback, which may be null.
        return a == b || (options.sameLayer && options.sameLayer(a, b));
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const eng::TextBox& t = texts[i];
        if (!t.fits())
            faults.push_back({LayoutFault::Kind::DoesNotFit, t.text, nullptr, nullptr, t.ink, t.box});
        if (!Inside(t.ink, SafeArea(t, options.safe), slack))
            faults.push_back({LayoutFault::Kind::OutsideSafeArea, t.text, nullptr, nullptr, t.ink, t.box});
        // Starting past i reports each overlapping pair once, with the ink and box of the earlier
        // text.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const eng::TextBox& o = texts[j];
            if (together(t.rootCanvas, o.rootCanvas) && eng::Overlaps(t.ink, o.ink, slack))
                faults.push_back({LayoutFault::Kind::Overlap, t.text, o.text, nullptr, t.ink, t.box});
        }
    }
    // These faults carry the button's rectangle as their box, not the text's.
    for (const ButtonBox& b : buttons)
        for (const eng::TextBox& t : texts)
            if (together(b.rootCanvas, t.rootCanvas) && !Under(*t.text, *b.button) &&
                eng::Overlaps(b.rect, t.ink, slack))
                faults.push_back(
                    {LayoutFault::Kind::ButtonOverText, t.text, nullptr, b.button, t.ink, b.rect});
    return faults;
}

eng::UiRect LayoutCheck::ScreenBounds(const eng::GameObject& root, const eng::Camera& camera) {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const eng::MeshRenderer* renderer : root.GetComponentsInChildren<eng::MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled() || !renderer->mesh()) continue;
        const glm::mat4 world = renderer->transform().localToWorldMatrix();
        for (const glm::vec3& p : renderer->mesh()->positions) {
            const glm::vec3 s = camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(p, 1.0f)));
            if (s.z <= 0.0f) continue;  // behind the camera
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
    }
    // The seeds are still crossed when no vertex was in front of the camera, so an empty rectangle
    // is returned instead of a huge negative one.
    if (lo.x > hi.x) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace ink
