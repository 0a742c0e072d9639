/*
 * Collects pointer positions as world points in a line renderer, then simplifies and publishes
 * them when the stroke stops. Two flags gate the capture: bus events drive isDraw and the stroke's
 * receiver drives isActive, and Update needs both plus a held pointer. The panel is worked out
 * afresh for each capture and its size handed to the camera before a conversion, so points follow
 * a changing layout. Clearing the line at the end of StopDrawing is what lets the next stroke
 * begin empty.
 */
#include "src/drawing/Drawer.h"

#include "engine/app/EngineState.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/LineSimplify.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/core/TimeManager.h"
#include "src/drawing/MatchContext.h"

namespace ink {

namespace {

// Kept in the engine's state, so the drawers share one finder.
struct Panel {
    Drawer::PanelFinder finder;
};
Drawer::PanelFinder& Finder() {
    return eng::EngineState<Panel>::Get().finder;
}

// Without a camera a stroke still gets a size: a hundred canvas units to the world unit.
constexpr float kFallbackUnitsPerWorld = 100.0f;

}  // namespace

Drawer::Drawer(const Drawer&) = default;

// Start is where the finder is consulted, so a new one matters to drawers that start afterwards.
void Drawer::SetPanelFinder(PanelFinder finder) {
    Finder() = std::move(finder);
}

// The receiver pointer is the key of the subscription; Deactivate must be given the same one to
// remove the handler.
void Drawer::Activate(const void* receiver, PointsHandler toSubscribe) {
    isActive = true;
    DrawPointsEvent.Subscribe(receiver, std::move(toSubscribe));
}

// isDraw is left alone: a stroke in progress stops gaining points, and a later stop key still runs
// StopDrawing, but this receiver is no longer told.
void Drawer::Deactivate(const void* receiver) {
    isActive = false;
    DrawPointsEvent.Unsubscribe(receiver);
}

std::vector<glm::vec3> Drawer::GetDrawPoints() const {
    if (!lineRendererDraw) return {};
    return lineRendererDraw->GetPositions();
}

void Drawer::SetPanel(const DrawPanel& panel) {
    fixedPanel_ = panel;
    hasFixedPanel_ = true;
    viewOffsetX = panel.offset.x;
    viewOffsetY = panel.offset.y;
}

void Drawer::SetPanelRects(eng::RectTransform* canvas, eng::RectTransform* panel) {
    drawPlaneCanvasRectTransform = canvas;
    drawPlane = panel;
    if (canvas && panel) {
        const DrawPanel p = DrawPanel::FromRects(*canvas, *panel);
        viewOffsetX = p.offset.x;
        viewOffsetY = p.offset.y;
    }
}

DrawPanel Drawer::CurrentPanel() const {
    if (drawPlane && drawPlaneCanvasRectTransform)
        return DrawPanel::FromRects(*drawPlaneCanvasRectTransform, *drawPlane);
    return hasFixedPanel_ ? fixedPanel_ : DrawPanel::ForWindow(eng::Input::screenSize());
}

glm::vec2 Drawer::GetMousePosInRectCoordinates() const {
    return CurrentPanel().ScreenToCanvas(eng::Input::pointerPosition());
}

glm::vec2 Drawer::MousePosInsideRect() const {
    const DrawPanel panel = CurrentPanel();
    return panel.Clamp(panel.ScreenToCanvas(eng::Input::pointerPosition()));
}

glm::vec3 Drawer::ToWorld(const glm::vec3& q) {
    if (auto* c = cam.Get()) {
        // The camera's screen has to match the panel before converting, since q is in panel units;
        // a size left from an earlier layout would scale the stroke differently.
        c->SetTargetSize(CurrentPanel().size);
        return c->ScreenToWorldPoint(q);
    }
    if (!camWarned_) {
        eng::Log::Warning("Drawer '{}' has no camera; strokes are scaled by a fixed factor", name());
        camWarned_ = true;
    }
    return {q.x / kFallbackUnitsPerWorld, q.y / kFallbackUnitsPerWorld, 0.0f};
}

// The reverse of ToWorld. Both must use the same target size and the same fallback factor, or the
// stroke would be shown away from where it was drawn.
glm::vec2 Drawer::PanelPointOf(const glm::vec3& world) const {
    if (auto* c = cam.Get()) {
        c->SetTargetSize(CurrentPanel().size);
        return glm::vec2(c->WorldToScreenPoint(world));
    }
    return glm::vec2(world) * kFallbackUnitsPerWorld;
}

void Drawer::FreeDraw() {
    const DrawPanel panel = CurrentPanel();
    if (!panel.valid()) {
        // This runs on each captured tick, so the flag limits the error to one log line.
        if (!panelWarned_) {
            eng::Log::Error("Drawer '{}' has no drawing panel; the stroke is not captured", name());
            panelWarned_ = true;
        }
        return;
    }
    viewOffsetX = panel.offset.x;
    viewOffsetY = panel.offset.y;
    const glm::vec2 screen = eng::Input::pointerPosition();
    glm::vec2 p = panel.ScreenToCanvas(screen);
    // Raised before the point is stored: a listener that reads the line here sees the stroke
    // without it.
    OnDraw.Invoke();
    // Outside the panel the stroke runs along its border.
    if (!panel.ContainsScreenPoint(screen)) p = panel.Clamp(p);
    // From canvas to panel coordinates: with a panel offset of (100, 50), a pointer at canvas
    // (300, 250) becomes (200, 200).
    const glm::vec3 q(p.x - viewOffsetX, p.y - viewOffsetY, 1.0f);
    if (!lineRendererDraw) return;
    // There is no distance check, so a resting finger appends the same point again on each tick;
    // simplification at the end thins the line out.
    const int n = lineRendererDraw->positionCount();
    lineRendererDraw->SetPositionCount(n + 1);
    lineRendererDraw->SetPosition(n, ToWorld(q));
}

void Drawer::StartDrawing() {
    isDraw = true;
    OnStartDraw.Invoke();
}

void Drawer::StopDrawing() {
    // A stop key with no stroke under way is ignored, so listeners do not receive an empty stroke
    // from it.
    if (!isDraw) return;
    // GetDrawPoints returns by value, so simplifying and moving this list leaves the raw line
    // untouched for OnStopDraw.
    std::vector<glm::vec3> raw = GetDrawPoints();
    std::vector<glm::vec3> simplified;
    if (auto* simplify = lineRendererSimplify.Get()) {
        simplify->SetPositionCount(0);
        simplify->SetPositions(std::move(raw));
        simplify->Simplify(kSimplifyTolerance);
        simplified = simplify->GetPositions();
    } else {
        simplified = eng::SimplifyLine(raw, kSimplifyTolerance);
    }
    std::vector<glm::vec3> points;
    points.reserve(simplified.size());
    if (!simplified.empty()) {
        const glm::vec3 first = simplified.front();
        // Shifts the stroke to start at the origin and flattens its depth: (3, 2, 1) and (4, 4, 1)
        // become (0, 0, 0) and (1, 2, 0). An empty stroke is still published, as an empty list.
        for (const glm::vec3& p : simplified) points.emplace_back(p.x - first.x, p.y - first.y, 0.0f);
    }
    DrawPointsEvent.Invoke(points);
    // The match scores the raw stroke here, so it is cleared only afterwards.
    OnStopDraw.Invoke();
    if (lineRendererDraw) lineRendererDraw->SetPositionCount(0);
    isDraw = false;
    // Sets normal speed outright, whatever the scale was before the stroke.
    TimeManager::SetTimeScale(1.0f);
}

void Drawer::OnEnable() {
    // The flag pairs enabling with disabling, so a repeated call does not subscribe twice.
    if (subscribed_) return;
    EventsManager::Instance().Subscribe(EventKeys::GameStartDrawing, this, false);
    EventsManager::Instance().Subscribe(EventKeys::GameStopDrawing, this, false);
    subscribed_ = true;
}

void Drawer::OnDisable() {
    if (!subscribed_) return;
    EventsManager::Instance().Unsubscribe(EventKeys::GameStartDrawing, this);
    EventsManager::Instance().Unsubscribe(EventKeys::GameStopDrawing, this);
    subscribed_ = false;
}

void Drawer::Start() {
    // The finder is asked only if no complete pair of rectangles and no fixed panel was given. If
    // it finds nothing, CurrentPanel falls back to the window layout.
    if (!(drawPlane && drawPlaneCanvasRectTransform) && !hasFixedPanel_) {
        eng::RectTransform* canvas = nullptr;
        eng::RectTransform* panel = nullptr;
        if (auto& find = Finder(); find && find(canvas, panel)) SetPanelRects(canvas, panel);
    }
    const DrawPanel panel = CurrentPanel();
    viewOffsetX = panel.offset.x;
    viewOffsetY = panel.offset.y;
    if (auto* line = lineRendererDraw.Get()) {
        line->startWidth = kDrawLineWidth;
        line->endWidth = kDrawLineWidth;
    }
}

void Drawer::Update() {
    if (!(isActive && eng::Input::GetPointer() && isDraw)) return;
    MatchContext::Vibrate();
    TimeManager::SetTimeScale(MatchContext::Settings().drawTimeScale);
    FreeDraw();
}

void Drawer::OnEvent(const std::string& eventKey, const EventParams&) {
    if (eventKey == EventKeys::GameStartDrawing)
        StartDrawing();
    else if (eventKey == EventKeys::GameStopDrawing)
        StopDrawing();
}

}  // namespace ink
