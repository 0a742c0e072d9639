#include "src/ui/LayoutCheck.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/ui/ScreensManager.h"

namespace ink {

namespace {

std::string Name(const eng::Text* text) {
    if (!text) return "?";
    std::string path = text->gameObject().name();
    for (const eng::Transform* t = text->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path + " \"" + text->text() + "\"";
}

// The safe area in the same window pixels as the boxes: the root canvas inset by the margins.
eng::UiRect SafeArea(const eng::TextBox& t, const eng::Insets& safe) {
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
        case Kind::DoesNotFit:
            return Name(text) + " does not fit its box (" + std::to_string(int(ink.width)) + "x" +
                   std::to_string(int(ink.height)) + " in " + std::to_string(int(box.width)) + "x" +
                   std::to_string(int(box.height)) + " px)";
    }
    return {};
}

LayoutCheck::Options LayoutCheck::ForScreens() {
    Options options;
    options.sameLayer = [](const eng::Canvas* a, const eng::Canvas* b) {
        auto* screens = ScreensManager::InstanceIfCreated();
        if (!screens) return false;
        const ScreenBase* universal = screens->universalScreen.Get();
        const ScreenBase* current = screens->currentScreen.Get();
        if (!universal || !current || !universal->IsActive() || !current->IsActive()) return false;
        const eng::Canvas* u = universal->screenCanvas.Get();
        const eng::Canvas* c = current->screenCanvas.Get();
        return (a == u && b == c) || (a == c && b == u);
    };
    return options;
}

std::vector<LayoutFault> LayoutCheck::Find(const Options& options) {
    return Find(eng::VisibleTextBoxes(), options);
}

std::vector<LayoutFault> LayoutCheck::Find(const std::vector<eng::TextBox>& texts, const Options& options) {
    std::vector<LayoutFault> faults;
    const float slack = options.slackPixels;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const eng::TextBox& t = texts[i];
        if (!t.fits()) faults.push_back({LayoutFault::Kind::DoesNotFit, t.text, nullptr, t.ink, t.box});
        if (!Inside(t.ink, SafeArea(t, options.safe), slack))
            faults.push_back({LayoutFault::Kind::OutsideSafeArea, t.text, nullptr, t.ink, t.box});
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const eng::TextBox& o = texts[j];
            const bool together = t.rootCanvas == o.rootCanvas ||
                                  (options.sameLayer && options.sameLayer(t.rootCanvas, o.rootCanvas));
            if (together && eng::Overlaps(t.ink, o.ink, slack))
                faults.push_back({LayoutFault::Kind::Overlap, t.text, o.text, t.ink, t.box});
        }
    }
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
    if (lo.x > hi.x) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace ink
