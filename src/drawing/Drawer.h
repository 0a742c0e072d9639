#pragma once
// Drawer: records the stroke the player draws on the drawing panel of the game canvas.
//
// "Game/StartDrawing" on the bus starts a stroke; while the weapon-creation module has activated
// the drawer and the pointer is held, every frame tick slows the game to drawTimeScale, asks for a
// vibration and captures one point (clamped onto the panel when the finger strays outside it).
// "Game/StopDrawing" ends it: the stroke is simplified, handed to the receiver relative to its
// first point, OnStopDraw lets the match score the raw stroke (still intact then), and only then is
// the stroke cleared and normal time restored.
//
// Panel coordinates are canvas units from the panel's lower-left corner. `cam` turns them into world
// points: its screen is the panel (the drawer keeps its target size at the panel's size), so with an
// orthographic camera the stroke's world size does not depend on the window. The stroke is shown
// over the panel by a StrokeOverlay.
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "src/core/Event.h"
#include "src/core/EventHandlerBase.h"
#include "src/drawing/DrawPanel.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Drawer : public EventHandlerBase {
public:
    ENG_COMPONENT(Drawer)

    static constexpr float kDrawLineWidth = 0.6f;      // world units
    static constexpr float kSimplifyTolerance = 0.5f;  // world units

    using PointsHandler = std::function<void(const std::vector<glm::vec3>&)>;
    // Finds the live panel: the main canvas's rectangle and the drawing panel's. False when the
    // interface is not there.
    using PanelFinder = std::function<bool(eng::RectTransform*& canvas, eng::RectTransform*& panel)>;

    Drawer() = default;
    Drawer(const Drawer&);  // the compiler's, made where the referenced types are complete

    Event<const std::vector<glm::vec3>&> DrawPointsEvent;  // the simplified stroke
    Event<> OnStartDraw;
    Event<> OnDraw;  // once per captured point
    Event<> OnStopDraw;

    eng::Ref<eng::LineRenderer> lineRendererDraw;      // the visible raw stroke
    eng::Ref<eng::LineRenderer> lineRendererSimplify;  // the last simplified stroke
    eng::Ref<eng::RectTransform> drawPlane;
    eng::Ref<eng::RectTransform> drawPlaneCanvasRectTransform;
    float viewOffsetX = 0.0f;
    float viewOffsetY = 0.0f;
    eng::Ref<eng::Camera> cam;
    eng::Fresh<bool> isActive{false};
    eng::Fresh<bool> isDraw{false};

    eng::LineRenderer* LineRendererDraw() const { return lineRendererDraw.Get(); }
    float canvasWidth() const { return CurrentPanel().canvasSize.x; }
    float canvasHeight() const { return CurrentPanel().canvasSize.y; }

    // The weapon-creation module turns the drawer on with its stroke receiver, and off again.
    void Activate(const void* receiver, PointsHandler toSubscribe);
    void Deactivate(const void* receiver);

    std::vector<glm::vec3> GetDrawPoints() const;
    glm::vec2 GetMousePosInRectCoordinates() const;
    glm::vec2 MousePosInsideRect() const;
    void FreeDraw();

    // A fixed panel (tests); the live rectangles below win when both are alive. With neither, the
    // layout's panel over the window is used (DrawPanel::ForWindow).
    void SetPanel(const DrawPanel& panel);
    void SetPanelRects(eng::RectTransform* canvas, eng::RectTransform* panel);
    DrawPanel CurrentPanel() const;
    // Where a world point of the stroke lies on the panel (canvas units from its lower-left corner).
    glm::vec2 PanelPointOf(const glm::vec3& world) const;
    // How a drawer without a panel finds the game canvas's one before its first tick.
    static void SetPanelFinder(PanelFinder finder);

    // What the two bus keys do.
    void StartDrawing();
    void StopDrawing();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnEvent(const std::string& eventKey, const EventParams& pars) override;

private:
    glm::vec3 ToWorld(const glm::vec3& panelPoint);

    DrawPanel fixedPanel_;
    bool hasFixedPanel_ = false;
    eng::Fresh<bool> subscribed_{false};
    eng::Fresh<bool> panelWarned_{false};
    eng::Fresh<bool> camWarned_{false};
};

}  // namespace ink
