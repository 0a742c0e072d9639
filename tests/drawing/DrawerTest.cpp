/*
 * Tests how Drawer turns pointer movement into a stroke, and how DrawPanel maps window pixels to
 * canvas units. A start key opens the stroke, each frame with the pointer held adds a raw point,
 * and the stop key simplifies the points, hands them to the active receiver and then raises
 * OnStopDraw. The fixture logs these callbacks in order and copies the raw points at the stop,
 * because the drawer empties them afterwards. Game time is slowed during a captured stroke and
 * must be back to 1 at its end. The last fixture builds a live canvas instead of using fixed panel
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/core/EventKeys.h"
#include "src/core/EventsManager.h"
#include "src/drawing/Drawer.h"
#include "src/drawing/MatchContext.h"
#include "src/drawing/StrokeOverlay.h"
#include "support/TestEngine.h"

namespace {

using ink::Drawer;
using ink::DrawPanel;

// A 1080 × 1920 window showing the canvas one to one, the panel over its lower 45 %.
DrawPanel LowerPanel() {
    // 864 is 45 % of 1920. With canvas and window the same size, pointer positions in the tests
    // can be read directly as panel units.
    DrawPanel p;
    p.canvasSize = {1080, 1920};
    p.offset = {0, 0};
    p.size = {1080, 864};
    return p;
}

// Wires a Drawer to its own camera, two line renderers and a fixed panel, and records what it
// reports. The tests drive it with event keys, scripted input and frames.
class DrawerTest : public test::EngineTest {
protected:
    DrawerTest() {
        // Any value other than 1 would do; the stroke test expects exactly this scale while
        // drawing.
        settings.drawTimeScale = 0.2f;
        // The source returns a pointer to the fixture's own member, so a test could change the
        // settings and the drawer would see it.
        ink::MatchContext::SetSettingsSource([this] { return &settings; });
        ink::MatchContext::SetVibrate([this] { ++vibrations; });

        auto* root = scene().CreateObject("Drawer");
        auto* camObject = scene().CreateObject("DrawCamera");
        camObject->transform().SetPosition({0, -500, 0});
        camObject->transform().SetLocalEulerAngles({0, 180, 0});  // screen right is world +x
        camera = camObject->AddComponent<eng::Camera>();
        camera->orthographic = true;
        // Half the view height, so the camera sees 5 world units from bottom to top; the
        // conversions below divide by that 5.
        camera->orthographicSize = 2.5f;
        // The camera is used for its point conversion and not to render a picture, so it can stay
        // disabled.
        camera->SetEnabled(false);
        auto* drawLine =
            scene().CreateObject("DrawLine", &root->transform())->AddComponent<eng::LineRenderer>();
        auto* simplifyLine =
            scene().CreateObject("SimplifyLine", &root->transform())->AddComponent<eng::LineRenderer>();
        drawer = root->AddComponent<Drawer>();
        drawer->lineRendererDraw = drawLine;
        drawer->lineRendererSimplify = simplifyLine;
        drawer->cam = camera;
        drawer->SetPanel(LowerPanel());
        // The fixture itself is the owner key: Deactivate(this) in a later test removes exactly
        // this receiver.
        drawer->Activate(this, [this](const std::vector<glm::vec3>& points) {
            received.push_back(points);
            order.push_back("points");
        });
        drawer->OnStartDraw.Subscribe([this] { order.push_back("start"); });
        drawer->OnDraw.Subscribe([this] { ++drawEvents; });
        // The raw points are copied inside the callback, the last moment they are available: after
        // the stop key returns, GetDrawPoints() is empty.
        drawer->OnStopDraw.Subscribe([this] {
            order.push_back("stop");
            rawAtStop = drawer->GetDrawPoints();
        });
    }

    void Send(const char* key) { ink::EventsManager::Instance().Send(key); }
    // The panel point (canvas units from its lower-left corner) a world point of the stroke shows.
    glm::vec2 PanelPointOf(const glm::vec3& world) const {
        return glm::vec2(camera->WorldToScreenPoint(world));
    }

    ink::GameSettings settings;
    eng::Camera* camera = nullptr;
    Drawer* drawer = nullptr;
    std::vector<std::vector<glm::vec3>> received;
    std::vector<std::string> order;
    std::vector<glm::vec3> rawAtStop;
    int drawEvents = 0;
    int vibrations = 0;
};

// With no frame between the two keys nothing is sampled, yet the receiver is still called once,
// with an empty list. Receivers therefore have to cope with a stroke of no points.
TEST_F(DrawerTest, PressAndReleaseWithoutATickEndAStrokeOfNoPoints) {
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    Send(ink::EventKeys::GameStopDrawing);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].empty());
    EXPECT_EQ(order, (std::vector<std::string>{"start", "points", "stop"}));
    EXPECT_FALSE(drawer->isDraw);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(DrawerTest, StrokeIsCapturedPerTickSlowedAndHandedOverRelativeToItsStart) {
    Frames(1);
    // The pointer goes down before the start key because points are captured only while it is
    // held.
    input().Press({100, 100});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    const std::vector<glm::vec2> path = {{100, 100}, {400, 300}, {700, 100}, {1000, 300}};
    // One move and one frame per entry gives one raw point per entry. No frame runs between the
    // start key and the first move, so raw point i belongs to path[i].
    for (const auto& p : path) {
        input().Move(p);
        Frames(1);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.2f);
    }
    Send(ink::EventKeys::GameStopDrawing);
    input().Release();
    Frames(1);

    EXPECT_EQ(drawEvents, 4);
    EXPECT_EQ(vibrations, 4);
    ASSERT_EQ(rawAtStop.size(), 4u) << "the raw stroke is still whole when the match scores it";
    // Projecting the raw world points back through the camera must give the pointer positions
    // again, which checks the panel-to-world conversion in both axes.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const glm::vec2 shown = PanelPointOf(rawAtStop[i]);
        EXPECT_NEAR(shown.x, path[i].x, 0.05f);
        EXPECT_NEAR(shown.y, path[i].y, 0.05f);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"start", "points", "stop"}));
    ASSERT_EQ(received.size(), 1u);
    const auto& points = received[0];
    ASSERT_EQ(points.size(), 4u);  // a zig-zag keeps its corners
    // The receiver gets offsets from the first point, so the stroke starts at the origin wherever
    // on the panel it was drawn, and z is flattened to 0.
    EXPECT_EQ(points[0], glm::vec3(0.0f));
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].z, 0.0f);
        EXPECT_NEAR(points[i].x, rawAtStop[i].x - rawAtStop[0].x, 1e-4f);
        EXPECT_NEAR(points[i].y, rawAtStop[i].y - rawAtStop[0].y, 1e-4f);
    }
    // The panel is 864 units tall and the camera 5 world units: 900 units across are 5.2 world units.
    EXPECT_NEAR(points[3].x, 900.0f * 5.0f / 864.0f, 1e-3f);
    EXPECT_TRUE(drawer->GetDrawPoints().empty());
    EXPECT_FALSE(drawer->isDraw);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(drawer->lineRendererSimplify->positionCount(), 4) << "kept until the next release";
}

// A pointer off the panel is clamped on each axis separately: (500, 1500) keeps x and drops to y =
// 864, while (-40, -10) lands on the corner (0, 0). Points on the edge stay as they are.
TEST_F(DrawerTest, FingerOutsideThePanelDrawsAlongItsBorder) {
    struct Case {
        const char* name;
        glm::vec2 pointer;
        glm::vec2 onPanel;
    };
    const Case cases[] = {
        {"above", {500, 1500}, {500, 864}},        {"left, below the window", {-40, -10}, {0, 0}},
        {"right", {1300, 400}, {1080, 400}},       {"inside", {540, 432}, {540, 432}},
        {"on the edge", {1080, 864}, {1080, 864}},
    };
    Frames(1);
    input().Press({10, 10});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    // One frame per case keeps the raw points in step with the table, so index i compares the same
    // case in the loop below.
    for (const auto& c : cases) {
        input().Move(c.pointer);
        Frames(1);
    }
    Send(ink::EventKeys::GameStopDrawing);
    ASSERT_EQ(rawAtStop.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const glm::vec2 shown = PanelPointOf(rawAtStop[i]);
        EXPECT_NEAR(shown.x, cases[i].onPanel.x, 0.05f);
        EXPECT_NEAR(shown.y, cases[i].onPanel.y, 0.05f);
    }
    EXPECT_EQ(drawEvents, static_cast<int>(std::size(cases)));
}

// A stop key counts only while a stroke is open. Otherwise it must raise no event, call no
// receiver and leave the time scale alone.
TEST_F(DrawerTest, ReleaseWithoutAPressChangesNothing) {
    Frames(1);
    Send(ink::EventKeys::GameStopDrawing);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(order.empty());

    // A second release after a stroke is ignored too.
    Send(ink::EventKeys::GameStartDrawing);
    Send(ink::EventKeys::GameStopDrawing);
    eng::Time::SetTimeScale(0.1f);  // say a hard hit slowed the game meanwhile
    Send(ink::EventKeys::GameStopDrawing);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "points", "stop"}));
    // Had the stray release run the normal ending, the scale would have gone back to 1 and
    // cancelled the slowdown.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
}

// Start and stop are still announced for other listeners, but without an active receiver no point
// is captured, nothing vibrates and time runs at normal speed after the stop.
TEST_F(DrawerTest, InactiveDrawerReportsTheStrokeButCapturesNothing) {
    drawer->Deactivate(this);
    Frames(1);
    input().Press({100, 100});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    input().Move({500, 500});
    Frames(3);
    Send(ink::EventKeys::GameStopDrawing);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "stop"}));
    EXPECT_TRUE(rawAtStop.empty());
    EXPECT_TRUE(received.empty()) << "the receiver was removed";
    EXPECT_EQ(vibrations, 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(DrawerTest, HoldingStillAddsAPointPerTickThatSimplificationDrops) {
    Frames(1);
    input().Press({300, 300});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    Frames(6);
    Send(ink::EventKeys::GameStopDrawing);
    // The raw stroke keeps duplicates, one for each of the six frames; they are dropped later by
    // the simplification.
    EXPECT_EQ(rawAtStop.size(), 6u);
    ASSERT_EQ(received.size(), 1u);
    // One or two points are both accepted, as a start and an end may survive. They coincide, so
    // every offset from the start is zero.
    EXPECT_LE(received[0].size(), 2u);
    for (const auto& p : received[0]) EXPECT_EQ(p, glm::vec3(0.0f));
}

// Two frames with the pointer held give two points; the three frames after the release add none,
// although the stroke stays open until the stop key.
TEST_F(DrawerTest, PointerUpStopsCapturingBeforeTheReleaseKeyArrives) {
    Frames(1);
    input().Press({100, 100});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    Frames(2);
    input().Release();
    Frames(3);
    Send(ink::EventKeys::GameStopDrawing);
    EXPECT_EQ(rawAtStop.size(), 2u);
}

TEST_F(DrawerTest, OverlayShowsTheStrokeUnderTheFingerOnARaisedPanel) {
    auto* overlay = drawer->gameObject().AddComponent<ink::StrokeOverlay>();
    overlay->drawer = drawer;
    DrawPanel raised = LowerPanel();
    // With the panel raised by 192, the pointer at y = 400 is 208 units above the panel's lower
    // edge. The overlay has to add the offset back for its vertices to land under the finger.
    raised.offset = {0, 192};
    drawer->SetPanel(raised);
    Frames(1);
    input().Press({100, 400});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    Frames(1);
    input().Move({600, 700});
    Frames(1);
    eng::DrawList2D list;
    overlay->Build(list);
    ASSERT_FALSE(list.vertices.empty());
    // Each point's joint disc is centred on the finger's window position.
    auto hasCentre = [&](glm::vec2 at) {
        for (const auto& v : list.vertices)
            if (glm::distance(v.position, at) < 0.05f) return true;
        return false;
    };
    EXPECT_TRUE(hasCentre({100, 400}));
    EXPECT_TRUE(hasCentre({600, 700}));
    // The ribbon is the line renderer's 0.6 world units wide (plus its outline): 0.6 of 5 world units
    // over 864 panel units.
    float farthest = 0.0f;
    for (const auto& v : list.vertices)
        farthest = std::max(farthest, glm::distance(v.position, glm::vec2(100, 400)));
    // One world unit covers 864 / 5 = 172.8 panel units, so half of the 0.6 wide ribbon is 51.84
    // units before the outline is added.
    const float half = 0.5f * 0.6f * 864.0f / 5.0f + overlay->outlineWidth;
    EXPECT_GT(farthest, half);
    Send(ink::EventKeys::GameStopDrawing);
    // The list is cleared first so that only vertices from the second Build are counted. The
    // simplified line renderer may still hold its points here, but the overlay must not show them.
    list.Clear();
    overlay->Build(list);
    EXPECT_TRUE(list.vertices.empty()) << "nothing is shown once the stroke is done";
}

TEST_F(DrawerTest, DrawerWithoutAPanelLogsOnceAndCapturesNothing) {
    // The catcher is created before the panel is removed so that it also sees a message logged at
    // that moment.
    test::LogCatcher log;
    drawer->SetPanel(DrawPanel{.size = {0, 0}});
    Frames(1);
    input().Press({100, 100});
    Frames(1);
    Send(ink::EventKeys::GameStartDrawing);
    Frames(3);
    Send(ink::EventKeys::GameStopDrawing);
    // Three frames pass with no usable panel, so a message repeated on each one would be counted
    // three times.
    EXPECT_EQ(log.Count("no drawing panel"), 1);
    EXPECT_TRUE(rawAtStop.empty());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].empty());
}

// The panel read from the live interface: a root canvas over the window and the panel in it.
class DrawPanelFromInterface : public test::EngineTest {};

// Covers the reference size, a half-size window of the same shape, and a narrower one. The canvas
// width may differ with the shape, so widths are compared with p.canvasSize and not with 1080.
TEST_F(DrawPanelFromInterface, WindowPixelsLandOnCanvasUnitsAtAnyWindowSize) {
    for (const glm::vec2 window : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(800, 1920)}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        input().SetScreenSize(window);
        Frames(1);
        auto* canvasObject = scene().CreateObject("Canvas");
        canvasObject->AddComponent<eng::Canvas>();
        auto& canvasRect = eng::RectTransform::Of(*canvasObject);
        auto* panelObject = scene().CreateObject("DrawPlane", &canvasObject->transform());
        auto& panelRect = eng::RectTransform::Of(*panelObject);
        // Anchored to both ends of the bottom edge, the panel takes its width from the canvas; a
        // size delta of (0, 864) then adds nothing to the width and sets the height outright.
        panelRect.SetAnchors({0, 0}, {1, 0});
        panelRect.SetPivot({0, 0});
        panelRect.SetSizeDelta({0, 864});
        panelRect.SetAnchoredPosition({0, 0});
        Frames(1);
        // Layout has to be up to date before the rectangles are read, otherwise FromRects could
        // see the sizes from the previous window.
        eng::Canvas::ForceUpdateCanvases();

        const DrawPanel p = DrawPanel::FromRects(canvasRect, panelRect);
        ASSERT_TRUE(p.valid());
        EXPECT_NEAR(p.size.y, 864.0f, 1e-3f);
        EXPECT_NEAR(p.size.x, p.canvasSize.x, 1e-3f);
        EXPECT_NEAR(p.offset.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.offset.y, 0.0f, 1e-3f);
        // The window's centre is the canvas's centre; its top-right corner the canvas's.
        const glm::vec2 centre = p.ScreenToCanvas(window * 0.5f);
        EXPECT_NEAR(centre.x, p.canvasSize.x * 0.5f, 1e-2f);
        EXPECT_NEAR(centre.y, p.canvasSize.y * 0.5f, 1e-2f);
        const glm::vec2 corner = p.ScreenToCanvas(window);
        EXPECT_NEAR(corner.x, p.canvasSize.x, 1e-2f);
        EXPECT_NEAR(corner.y, p.canvasSize.y, 1e-2f);
        EXPECT_TRUE(p.ContainsScreenPoint({1, 1}));
        // At 1080 x 1920 this is y = 1728, well above the panel's top edge at 864.
        EXPECT_FALSE(p.ContainsScreenPoint(window * 0.9f));
        // Removed at once, so that the next window size starts without the old canvas.
        scene().DestroyImmediate(canvasObject);
    }
}

}  // namespace
