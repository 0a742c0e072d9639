#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"

namespace uitest {
namespace {

// Writes down every pointer event it receives.
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
public:
    ENG_COMPONENT(Recorder)
    Recorder() = default;
    Recorder(const Recorder& o) : eng::Component(o) {}
    void OnPointerDown(eng::PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(eng::PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(eng::PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(eng::PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(eng::PointerEventData& e) override {
        log.push_back("drag");
        dragged += e.delta;
    }
    void OnEndDrag(eng::PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
    glm::vec2 dragged{0.0f};
};

using Log = std::vector<std::string>;

class PointerRouting : public UiTest {};

TEST_F(PointerRouting, TheTopMostTargetGetsTheClick) {
    auto* canvas = MakeCanvas();
    int below = 0, above = 0;
    auto* a = ButtonAt(*canvas, "Below", {0, 0}, {300, 300}, &below);
    ButtonAt(*canvas, "Above", {100, 0}, {300, 300}, &above);
    Tap(Screen({50, 0}));  // where both overlap: the later sibling draws on top
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    Tap(Screen({-100, 0}));  // only the lower one is there
    EXPECT_EQ(below, 1);
    a->transform().SetAsLastSibling();
    Tap(Screen({50, 0}));
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 1);
}

TEST_F(PointerRouting, CanvasesAreHitInSortingOrder) {
    auto* low = MakeCanvas("Low", 5);
    auto* high = MakeCanvas("High", 1);
    int lowClicks = 0, highClicks = 0;
    ButtonAt(*low, "L", {0, 0}, {200, 200}, &lowClicks);
    ButtonAt(*high, "H", {0, 0}, {200, 200}, &highClicks);
    Tap(Screen({0, 0}));
    EXPECT_EQ(lowClicks, 1);  // order 5 is drawn above order 1
    low->SetSortingOrder(0);
    Tap(Screen({0, 0}));
    EXPECT_EQ(highClicks, 1);
    // A disabled canvas is neither drawn nor hit; one without input lets the pointer through.
    high->SetEnabled(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(lowClicks, 2);
    high->SetEnabled(true);
    high->gameObject().AddComponent<eng::GraphicRaycaster>()->SetEnabled(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(lowClicks, 3);
    EXPECT_EQ(highClicks, 1);
}

TEST_F(PointerRouting, CanvasGroupsDecideWhetherTouchesReactOrPassThrough) {
    auto* canvas = MakeCanvas();
    int back = 0, front = 0;
    ButtonAt(*canvas, "Back", {0, 0}, {400, 400}, &back);
    auto* panel = Box(*canvas, "Panel", {0, 0}, {300, 300});
    auto* group = panel->gameObject().AddComponent<eng::CanvasGroup>();
    auto* frontButton = ButtonAt(*panel, "Front", {0, 0}, {200, 200}, &front);

    struct Case {
        bool interactable, blocks;
        int back, front;
        const char* what;
    } cases[] = {
        {true, true, 0, 1, "the front button reacts"},
        {false, true, 0, 0, "not interactable: the panel swallows the touch and nothing reacts"},
        {true, false, 1, 0, "not blocking: the touch reaches the button behind"},
        {false, false, 1, 0, "neither"},
    };
    for (const auto& c : cases) {
        back = front = 0;
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocks);
        Tap(Screen({0, 0}));
        EXPECT_EQ(back, c.back) << c.what;
        EXPECT_EQ(front, c.front) << c.what;
        EXPECT_EQ(frontButton->IsInteractable(), c.interactable) << c.what;
    }

    // Nested groups combine; one that ignores its parents starts afresh.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(true);
    auto* inner = frontButton->gameObject().AddComponent<eng::CanvasGroup>();
    front = 0;
    Tap(Screen({0, 0}));
    EXPECT_EQ(front, 0);
    inner->SetIgnoreParentGroups(true);
    Tap(Screen({0, 0}));
    EXPECT_EQ(front, 1);
}

TEST_F(PointerRouting, AClickNeedsDownAndUpOnTheSameTarget) {
    auto* canvas = MakeCanvas();
    auto* a = Box(*canvas, "A", {-200, 0}, {200, 200})->gameObject().AddComponent<Recorder>();
    auto* b = Box(*canvas, "B", {200, 0}, {200, 200})->gameObject().AddComponent<Recorder>();

    // Down on A, up on B: A hears the down, its drag and the up (the up goes to the pressed
    // object), and nobody clicks.
    input().Press(Screen({-200, 0}));
    Frames(1);
    input().Move(Screen({200, 0}));
    Frames(1);
    input().Release();
    Frames(1);
    EXPECT_EQ(a->log, (Log{"down", "begin", "drag", "up", "end"}));
    EXPECT_TRUE(b->log.empty());

    // Leaving and coming back before the release still clicks.
    a->log.clear();
    input().Press(Screen({-200, 0}));
    Frames(1);
    input().Move(Screen({200, 0}));
    Frames(1);
    input().Move(Screen({-190, 10}));
    Frames(1);
    input().Release();
    Frames(1);
    EXPECT_EQ(a->log, (Log{"down", "begin", "drag", "drag", "up", "click", "end"}));

    // A press on empty space reaches nobody, and its release over A is no click.
    a->log.clear();
    input().Press(Screen({0, 600}));
    Frames(1);
    input().Move(Screen({-200, 0}));
    Frames(1);
    input().Release();
    Frames(1);
    EXPECT_TRUE(a->log.empty());
}

TEST_F(PointerRouting, ALabelPassesItsTouchesToTheButtonUnderIt) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* button = ButtonAt(*canvas, "Button", {0, 0}, {400, 200}, &clicks);
    auto& label = Child(*button, "Label");
    label.Stretch();
    auto* text = label.gameObject().AddComponent<eng::Text>();
    text->SetText("PLAY");
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    text->SetRaycastTarget(true);  // now the label is hit, and the click bubbles up to the button
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    // An inactive button is not there.
    button->gameObject().SetActive(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouting, DragsBeginPastTheThresholdAndCancelTheClickOfWhatIsUnderThem) {
    auto* canvas = MakeCanvas();
    auto* list = Box(*canvas, "List", {0, 0}, {600, 600});
    auto* scroller = list->gameObject().AddComponent<Recorder>();
    int clicks = 0;
    ButtonAt(*list, "Item", {0, 0}, {200, 100}, &clicks);

    input().Press(Screen({0, 0}));
    Frames(1);
    input().Move(Screen({0, 5}));  // under the threshold: not yet a drag
    Frames(1);
    EXPECT_EQ(scroller->log, Log{});
    input().Move(Screen({0, 30}));
    Frames(1);
    input().Move(Screen({0, 40}));
    Frames(1);
    input().Move(Screen({0, 0}));
    Frames(1);
    input().Release();
    Frames(1);
    EXPECT_EQ(scroller->log, (Log{"begin", "drag", "drag", "drag", "end"}));
    // The drag's deltas add up to the path since the last move under the threshold (at y = 5).
    EXPECT_NEAR(scroller->dragged.y, -5.0f, 1e-4f);
    EXPECT_EQ(clicks, 0);  // the drag was the list's, not a tap on the item
}

TEST_F(PointerRouting, PressAndReleaseInOneFrameIsAClick) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    ButtonAt(*canvas, "B", {0, 0}, {200, 200}, &clicks);
    input().Press(Screen({0, 0}));
    input().Release();
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(eng::UiEventSystem::IsPointerOverUi(Screen({0, 0})));
    EXPECT_FALSE(eng::UiEventSystem::IsPointerOverUi(Screen({0, 500})));
}

TEST_F(PointerRouting, ADestroyedTargetBetweenDownAndUpIsForgotten) {
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* b = ButtonAt(*canvas, "B", {0, 0}, {200, 200}, &clicks);
    input().Press(Screen({0, 0}));
    Frames(1);
    scene().Destroy(&b->gameObject());
    Frames(1);
    input().Release();
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace uitest
