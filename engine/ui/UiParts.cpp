/*
 * Sorts an object's live components into one typed slot per UI kind, plus a short array of
 * graphics. Of is the entry point: it looks for a RectTransform, compares the key stored there
 * with the current component list, and runs Scan only when they differ. An object without a usable
 * RectTransform has nowhere to keep the result and is scanned on each call.
 */
#include "engine/ui/UiParts.h"

#include <typeinfo>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SizeFitter.h"

namespace eng {

namespace {
// Warned once for each engine.
struct Warned {
    bool tooManyGraphics = false;
};
}  // namespace

UiParts UiParts::Of(const GameObject& object) {
    const auto& components = object.components();
    RectTransform* rect = nullptr;
    // The match is on the exact type, so an object of a class derived from RectTransform does not
    // count here and leaves the cache unused.
    for (auto& c : components)
        if (typeid(*c) == typeid(RectTransform) && !c->destroyed()) {
            rect = static_cast<RectTransform*>(c.get());
            break;
        }
    if (!rect) return Scan(object);
    auto& cache = rect->partsCache_;
    // The key is the ordered list of component addresses with their destroyed flags, so adding,
    // removing, reordering or destroying a component forces a new scan. A size mismatch stops the
    // loop before it starts, which keeps cache.key[i] in range.
    bool same = cache.key.size() == components.size();
    for (std::size_t i = 0; same && i < components.size(); ++i)
        same = cache.key[i].first == components[i].get() && cache.key[i].second == components[i]->destroyed();
    if (!same) {
        cache.key.clear();
        // The stored addresses serve only for comparison and are not dereferenced through the key.
        for (auto& c : components) cache.key.push_back({c.get(), c->destroyed()});
        cache.parts = Scan(object);
    }
    return cache.parts;
}

UiParts UiParts::Scan(const GameObject& object) {
    UiParts p;
    for (auto& c : object.components()) {
        if (c->destroyed()) continue;
        auto* ui = dynamic_cast<UiBehaviour*>(c.get());
        if (!ui) continue;
        // The casts below are unchecked: a class must report the kind that matches its real type.
        // For the single slots the first component of a kind wins and later ones are ignored.
        switch (ui->uiKind()) {
            case UiKind::Rect:
                if (!p.rect) p.rect = static_cast<RectTransform*>(ui);
                break;
            case UiKind::Canvas:
                if (!p.canvas) p.canvas = static_cast<Canvas*>(ui);
                break;
            case UiKind::Raycaster:
                if (!p.raycaster) p.raycaster = static_cast<GraphicRaycaster*>(ui);
                break;
            case UiKind::Group:
                if (!p.group) p.group = static_cast<CanvasGroup*>(ui);
                break;
            case UiKind::Graphic:
                // Once the array is full the count stays at 4, so graphicCount can be used
                // directly as the loop bound over graphics.
                if (p.graphicCount < int(p.graphics.size())) {
                    p.graphics[std::size_t(p.graphicCount++)] = static_cast<Graphic*>(ui);
                } else {
                    // The flag is shared by the objects of one engine, so after the first report
                    // other crowded objects stay silent too.
                    bool& warned = EngineState<Warned>::Get().tooManyGraphics;
                    if (!warned)
                        Log::Warning("'{}' has more than four UI graphics; the rest are not drawn",
                                     object.name());
                    warned = true;
                }
                break;
            case UiKind::Button:
                if (!p.button) p.button = static_cast<Button*>(ui);
                break;
            case UiKind::LayoutGroup:
                if (!p.layoutGroup) p.layoutGroup = static_cast<LayoutGroup*>(ui);
                break;
            case UiKind::LayoutItem:
                if (!p.layoutItem) p.layoutItem = static_cast<LayoutItem*>(ui);
                break;
            case UiKind::SizeFitter:
                if (!p.fitter) p.fitter = static_cast<SizeFitter*>(ui);
                break;
            default:
                break;
        }
    }
    return p;
}

}  // namespace eng
