/*
 * Puts a switch on a plain button and taps it through the UI input, then compares the image
 * colour, the label and the reported values. The fixture wires the colours and the label before a
 * test calls Initialize, which sets the first state and the callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiFixture.h"
#include "src/ui/SwitchableButton.h"

namespace {

class Switches : public uitest::UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        button = ButtonAt(*canvas, "Music", {0, 0}, {300, 160}, nullptr);
        label = Child(button->gameObject(), "Label").gameObject().AddComponent<eng::Text>();
        toggle = button->gameObject().AddComponent<ink::SwitchableButton>();
        toggle->activeColor = {0, 1, 0, 1};
        toggle->disabledColor = {1, 0, 0, 1};
        toggle->stateText = label;
    }
    glm::vec4 Colour() const { return button->gameObject().GetComponent<eng::Image>()->color(); }

    eng::Canvas* canvas = nullptr;
    eng::Button* button = nullptr;
    eng::Text* label = nullptr;
    ink::SwitchableButton* toggle = nullptr;
};

TEST_F(Switches, TwoTapsComeBackToTheFirstLookAndReportEachNewState) {
    for (bool start : {true, false}) {
        SCOPED_TRACE(start);
        std::vector<bool> reported;
        // The callback refers to this pass's own vector, so the second Initialize must replace the
        // earlier callback, not add to it.
        toggle->Initialize(start, [&](bool on) { reported.push_back(on); });
        const glm::vec4 first = Colour();
        EXPECT_EQ(first, start ? toggle->activeColor : toggle->disabledColor);
        EXPECT_EQ(label->text(), start ? "ON" : "OFF");

        // Starting on, the two taps report false and then true; starting off, true and then false.
        Tap(Screen({0, 0}));
        EXPECT_EQ(Colour(), start ? toggle->disabledColor : toggle->activeColor);
        EXPECT_EQ(label->text(), start ? "OFF" : "ON");
        Tap(Screen({0, 0}));
        EXPECT_EQ(Colour(), first);
        EXPECT_EQ(label->text(), start ? "ON" : "OFF");
        // Initialised twice in this test, yet each tap flips it once.
        EXPECT_EQ(reported, (std::vector<bool>{!start, start}));
    }
}

TEST_F(Switches, AfterDeInitializeTapsChangeNothing) {
    int calls = 0;
    toggle->Initialize(true, [&](bool) { ++calls; });
    toggle->DeInitialize();
    // The tap lands on the same button as before, so only DeInitialize can keep the state and
    // colour that Initialize(true) gave.
    Tap(Screen({0, 0}));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(toggle->isActive);
    EXPECT_EQ(Colour(), toggle->activeColor);
}

}  // namespace
