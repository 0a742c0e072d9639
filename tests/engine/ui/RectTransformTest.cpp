#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace uitest {
namespace {

using eng::Canvas;
using eng::UiRect;

void ExpectRect(const UiRect& r, const UiRect& want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

TEST(CanvasScale, FollowsTheWindowFromTheReference) {
    struct Case {
        glm::vec2 window;
        Canvas::ScaleMode mode;
        float match;
        float scale;
    } cases[] = {
        {{540, 960}, Canvas::ScaleMode::Expand, 0, 0.5f},     // the same shape, half size
        {{1080, 2400}, Canvas::ScaleMode::Expand, 0, 1.0f},   // a taller phone gains height
        {{1280, 720}, Canvas::ScaleMode::Expand, 0, 0.375f},  // a wide window: the height decides
        {{1080, 2400}, Canvas::ScaleMode::Shrink, 0, 1.25f},
        {{1080, 2400}, Canvas::ScaleMode::MatchWidthOrHeight, 0, 1.0f},
        {{1080, 2400}, Canvas::ScaleMode::MatchWidthOrHeight, 1, 1.25f},
        {{540, 1920}, Canvas::ScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
        {{0, 0}, Canvas::ScaleMode::Expand, 0, 1.0f},  // no window yet
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ComputeScale(c.mode, {1080, 1920}, c.match, 1.0f, c.window), c.scale, 1e-5f)
            << c.window.x << "x" << c.window.y;
}

class RectLayout : public UiTest {};

// A screen built like the game's: a header bar inside the safe margins at the top, a start button
// above the bottom, a badge in the top-right corner of the header.
TEST_F(RectLayout, AnchoredElementsKeepTheirPlacesAtTwoWindowSizes) {
    Canvas* canvas = MakeCanvas();
    auto& header = Child(*canvas, "Header");
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetSizeDelta({-128, 200});
    header.SetAnchoredPosition({0, -96});
    auto& badge = Child(header, "Badge");
    badge.Place({1, 1}, {-10, -10}, {60, 40});
    auto& inner = Child(header, "Inner");
    inner.Stretch(10, 20, 30, 40);
    auto& start = Child(*canvas, "Start");
    start.Place({0.5f, 0}, {0, 260}, {640, 180});

    struct Case {
        glm::vec2 window;
        UiRect header, badge, inner, start;
    } cases[] = {
        // 540×960: the 1080×1920 canvas at half scale.
        {{540, 960}, {32, 812, 476, 100}, {473, 887, 30, 20}, {37, 822, 456, 70}, {110, 130, 320, 90}},
        // 1080×2400: scale 1, the canvas is 2400 units tall.
        {{1080, 2400}, {64, 2104, 952, 200}, {946, 2254, 60, 40}, {74, 2124, 912, 140}, {220, 260, 640, 180}},
    };
    for (const auto& c : cases) {
        SetWindow(c.window);
        Frames(1);
        ExpectRect(header.pixelRect(), c.header, "header");
        ExpectRect(badge.pixelRect(), c.badge, "badge");
        ExpectRect(inner.pixelRect(), c.inner, "inner");
        ExpectRect(start.pixelRect(), c.start, "start");
    }
}

TEST_F(RectLayout, EachEdgeIsAnchorTimesParentPlusOffset) {
    Canvas* canvas = MakeCanvas();
    auto& parent = Child(*canvas, "Parent");
    parent.Place({0.5f, 0.5f}, {0, 0}, {400, 200});  // local rect (-200, -100) .. (200, 100)
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
        UiRect local;  // in the parent's space
    } cases[] = {
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}, {-30, -40}, {-190, -80, 360, 140}},
        {{0.25f, 0}, {0.75f, 0.5f}, {0, 1}, {5, 5}, {-5, 0}, {-95, -95, 190, 95}},
        {{1, 1}, {1, 1}, {1, 1}, {-50, -20}, {0, 0}, {150, 80, 50, 20}},
    };
    for (const auto& c : cases) {
        auto& r = Child(parent, "Edge");
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetOffsetMin(c.offsetMin);
        r.SetOffsetMax(c.offsetMax);
        EXPECT_NEAR(glm::length(r.offsetMin() - c.offsetMin), 0, 1e-4f);
        EXPECT_NEAR(glm::length(r.offsetMax() - c.offsetMax), 0, 1e-4f);
        // The rectangle in the parent's space is the local rect moved to the pivot's position.
        const UiRect lr = r.rect();
        const glm::vec3 p = r.transform().localPosition();
        ExpectRect({lr.x + p.x, lr.y + p.y, lr.width, lr.height}, c.local, "edges");
        scene().DestroyImmediate(&r.gameObject());
    }
}

TEST_F(RectLayout, TheTransformAndTheAnchoredPositionAreOnePosition) {
    Canvas* canvas = MakeCanvas();
    auto& r = Child(*canvas, "Icon");
    r.Place({0, 0}, {100, 50}, {20, 20});
    // The pivot sits at the canvas's lower-left corner + (100, 50): window pixels at scale 1.
    EXPECT_NEAR(r.transform().position().x, 100, 1e-3f);
    EXPECT_NEAR(r.transform().position().y, 50, 1e-3f);
    // Something moving the Transform (a tween of its world position) moves the anchored position.
    r.transform().SetPosition({300, 400, 0});
    EXPECT_NEAR(r.anchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition().y, 400, 1e-3f);
    // A new window size keeps the anchored position and moves the Transform with the anchor.
    SetWindow({540, 960});
    Frames(1);
    EXPECT_NEAR(r.anchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(r.transform().position().x, 150, 1e-3f);
    EXPECT_NEAR(r.transform().position().y, 200, 1e-3f);
}

TEST_F(RectLayout, ScreenPointsRoundTripThroughATurnedScaledRectangle) {
    Canvas* canvas = MakeCanvas();
    auto& panel = Child(*canvas, "Panel");
    panel.Place({0.5f, 0.25f}, {30, -40}, {300, 200});
    panel.SetPivot({0.2f, 0.7f});
    panel.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    panel.transform().SetLocalScale({1.5f, 0.75f, 1});
    auto& cell = Child(panel, "Cell");
    cell.Place({1, 0}, {-20, 10}, {40, 40});

    for (glm::vec2 window : {glm::vec2(1080, 1920), glm::vec2(540, 1200)}) {
        SetWindow(window);
        for (auto* r : {&panel, &cell})
            for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-50, 20), glm::vec2(12.5f, -7.25f)}) {
                glm::vec2 back{999, 999};
                const glm::vec2 screen = r->LocalPointToScreen(local);
                ASSERT_TRUE(r->ScreenPointToLocalPoint(screen, back));
                EXPECT_NEAR(back.x, local.x, 1e-2f);
                EXPECT_NEAR(back.y, local.y, 1e-2f);
            }
        // Contains: a point just inside each corner is in, a point just outside is not.
        const UiRect lr = panel.rect();
        EXPECT_TRUE(panel.ContainsScreenPoint(panel.LocalPointToScreen(lr.min() + glm::vec2(1))));
        EXPECT_TRUE(panel.ContainsScreenPoint(panel.LocalPointToScreen(lr.max() - glm::vec2(1))));
        EXPECT_FALSE(panel.ContainsScreenPoint(panel.LocalPointToScreen(lr.max() + glm::vec2(1, 0))));
        EXPECT_FALSE(panel.ContainsScreenPoint(panel.LocalPointToScreen(lr.min() - glm::vec2(0, 1))));
    }
}

TEST_F(RectLayout, ACollapsedRectangleHasNoLocalPoint) {
    Canvas* canvas = MakeCanvas();
    auto& r = Child(*canvas, "Gone");
    r.transform().SetLocalScale({0, 1, 1});
    glm::vec2 local{7, 7};
    EXPECT_FALSE(r.ScreenPointToLocalPoint({540, 960}, local));
    EXPECT_EQ(local, glm::vec2(7, 7));
    EXPECT_FALSE(r.ContainsScreenPoint({540, 960}));
}

// The drawing panel's maths: a panel pinned at the canvas's lower-left, the canvas pivot at its
// centre; local point of the canvas + half its size gives canvas units from the lower-left corner.
TEST_F(RectLayout, CanvasLocalPointsGiveCanvasUnitsFromTheCentre) {
    Canvas* canvas = MakeCanvas();
    SetWindow({540, 960});
    glm::vec2 local;
    ASSERT_TRUE(canvas->rectTransform().ScreenPointToLocalPoint({135, 240}, local));
    const glm::vec2 size = canvas->canvasSize();
    EXPECT_NEAR(size.x, 1080, 1e-3f);
    EXPECT_NEAR(local.x + size.x * 0.5f, 270, 1e-3f);
    EXPECT_NEAR(local.y + size.y * 0.5f, 480, 1e-3f);
}

}  // namespace
}  // namespace uitest
