/*
 * Drives one eng::Button with simulated taps and direct Click() calls, and checks listener
 * bookkeeping, destruction in mid-click, the press animation, the interactable flag and cloning.
 * SetUp builds a fresh canvas with a button at its centre before each test, so a tap at {0, 0}
 * hits it. Listeners capture test locals by reference and report through them, while the look is
 * read from the image's tint and from visualScale().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

class Buttons : public UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        // No click counter is passed, so each test adds its own listeners and the listener counts
        // checked below start from zero.
        button = ButtonAt(*canvas, "Start", {0, 0}, {640, 180}, nullptr);
    }
    eng::Canvas* canvas = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(Buttons, ListenersAddedOrRemovedDuringAClickTakeEffectFromTheNextClick) {
    std::vector<std::string> calls;
    // Declared before the listeners because the lambdas capture them by reference: an id is filled
    // in only when AddClickListener returns, and is read later, during the click.
    eng::ListenerId a = 0, b = 0, late = 0;
    a = button->AddClickListener([&] {
        calls.push_back("a");
        button->RemoveClickListener(a);  // removes itself
        button->RemoveClickListener(b);  // and one that has not run yet
        late = button->AddClickListener([&] { calls.push_back("late"); });
    });
    b = button->AddClickListener([&] { calls.push_back("b"); });
    button->AddClickListener([&] { calls.push_back("c"); });

    // In the first click a removes itself and b, so b is skipped even though the click has begun,
    // while late has to wait. The second click runs c before late, since a new listener joins at
    // the end.
    Tap(Screen({0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    Tap(Screen({0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));

    EXPECT_TRUE(button->RemoveClickListener(late));
    EXPECT_FALSE(button->RemoveClickListener(late));  // already gone
    EXPECT_FALSE(button->RemoveClickListener(12345));
    // Only c is left: a and b went during the first click, late just above.
    EXPECT_EQ(button->onClick.count(), 1u);
    button->RemoveAllClickListeners();
    calls.clear();
    Tap(Screen({0, 0}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Buttons, AListenerThatDestroysTheButtonEndsTheClickSafely) {
    int after = 0;
    button->AddClickListener([&] { scene().Destroy(&button->gameObject()); });
    button->AddClickListener([&] { ++after; });
    Tap(Screen({0, 0}));
    EXPECT_EQ(after, 1);  // the click that was under way finishes
    Frames(2);
    Tap(Screen({0, 0}));
    EXPECT_EQ(after, 1);
}

TEST_F(Buttons, PressingShrinksAndTintsThenSpringsBackInRealTime) {
    auto* image = button->gameObject().GetComponent<eng::Image>();
    eng::Time::SetTimeScale(0.0f);  // the UI keeps moving in slow motion
    input().Press(Screen({0, 0}));
    Frames(2);
    EXPECT_FLOAT_EQ(button->visualScale(), 0.94f);
    EXPECT_EQ(image->tint(), button->pressedTint);
    // Sliding off the button un-presses the look without releasing.
    input().Move(Screen({0, 400}));
    Frames(1);
    // y = 400 is far outside the button, whose edge lies 90 units from its centre.
    EXPECT_EQ(image->tint(), button->normalTint);
    input().Move(Screen({0, 0}));
    Frames(1);
    EXPECT_FLOAT_EQ(button->visualScale(), 0.94f);
    input().Release();
    Frames(1);
    EXPECT_LT(button->visualScale(), 1.05f);
    // Long enough for the spring to end, so the scale must be back at 1 and not merely near it.
    Frames(6, 0.02f);  // 0.12 s
    EXPECT_FLOAT_EQ(button->visualScale(), 1.0f);
    EXPECT_EQ(image->tint(), button->normalTint);

    // The press animation scales what is drawn about the pivot, not the rectangle the pointer hits.
    EXPECT_EQ(button->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(Buttons, ANonInteractableButtonShowsItAndNeverClicks) {
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    auto* image = button->gameObject().GetComponent<eng::Image>();
    button->SetInteractable(false);
    Tap(Screen({0, 0}));
    // Click() skips pointer routing, so this shows that the button itself refuses.
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->tint(), button->disabledTint);
    EXPECT_FLOAT_EQ(button->visualScale(), 1.0f);
    button->SetInteractable(true);
    Tap(Screen({0, 0}));
    button->Click();
    EXPECT_EQ(clicks, 2);
    // Through a canvas group on the canvas.
    canvas->gameObject().AddComponent<eng::CanvasGroup>()->SetInteractable(false);
    // The button's own flag is still true here; the group on its ancestor is what blocks the
    // click.
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(Buttons, AClonedButtonStartsWithoutTheOriginalsListeners) {
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    button->pressedScale = 0.9f;
    auto* copyObject = scene().Instantiate(button->gameObject(), &canvas->transform());
    auto* copy = copyObject->GetComponent<eng::Button>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->onClick.count(), 0u);
    EXPECT_FLOAT_EQ(copy->pressedScale, 0.9f);
    // The copy must point at its own image; a reference carried over unchanged would tint the
    // original.
    EXPECT_EQ(copy->targetGraphic(), copyObject->GetComponent<eng::Image>());
    int copyClicks = 0;
    copy->AddClickListener([&] { ++copyClicks; });
    Tap(Screen({0, 0}));  // the copy is the later sibling, on top
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace uitest
