/*
 * Checks the shared widget builders on a bare canvas: the smallest size of each kind of button,
 * the look of a primary button through a press and release, and the way a popup blocks what lies
 * under it. Sizes are read from the built rectangles and touches go through the simulated input,
 * so layout and hit testing take part.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/screens/UiKit.h"
#include "engine/ui/UiFixture.h"

namespace {

using ink::UiKit;

class Kit : public uitest::UiTest {
protected:
    void SetUp() override { root = &MakeCanvas()->gameObject(); }
    eng::GameObject* root = nullptr;
};

TEST_F(Kit, EveryButtonIsAtLeastAFingerWide) {
    using Build = std::function<eng::Button*(const UiKit::Slot&)>;
    const std::pair<std::string, Build> builders[] = {
        {"primary", [&](const UiKit::Slot& s) { return UiKit::PrimaryButton(*root, "B", "GO", s); }},
        {"video", [&](const UiKit::Slot& s) { return UiKit::VideoButton(*root, "B", "MORE", s); }},
        {"decline", [&](const UiKit::Slot& s) { return UiKit::DeclineButton(*root, "B", "NO THANKS", s); }},
        {"round", [&](const UiKit::Slot& s) { return UiKit::RoundButton(*root, "B", "gear", s); }},
    };
    for (const auto& [kind, build] : builders) {
        SCOPED_TRACE(kind);
        // 60 by 40 is below the minimum in both directions, so each side has to be raised by
        // itself. The 700 by 200 slot below must come through unchanged: the minimum is a floor,
        // not a fixed size.
        const glm::vec2 tiny = build({{0.5f, 0.5f}, {0, 0}, {60, 40}})->rectTransform().size();
        EXPECT_GE(tiny.x, UiKit::kMinTouch);
        EXPECT_GE(tiny.y, UiKit::kMinTouch);
        const glm::vec2 big = build({{0.5f, 0.5f}, {0, 0}, {700, 200}})->rectTransform().size();
        EXPECT_EQ(big, glm::vec2(700, 200));
    }
    // The default primary button is the start button's size.
    EXPECT_EQ(UiKit::PrimaryButton(*root, "Start", "START", {})->rectTransform().size(), UiKit::kPrimarySize);
}

TEST_F(Kit, APressedPrimaryButtonTakesItsDarkShadeAndClicksOnRelease) {
    int clicks = 0;
    eng::Button* start = UiKit::PrimaryButton(*root, "Start", "START", {{0.5f, 0.5f}, {0, 0}, {}});
    start->AddClickListener([&] { ++clicks; });
    eng::Graphic* body = start->targetGraphic();
    ASSERT_NE(UiKit::LabelOf(*start), nullptr);
    EXPECT_EQ(UiKit::LabelOf(*start)->text(), "START");

    input().Press(Screen({0, 0}));
    Frames(1);
    // What is seen is the colour times the tint, so the check holds whichever of the two carries
    // the dark shade. Alpha is left out of the comparison.
    const glm::vec4 look = body->color() * body->tint();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(look[i], UiKit::kPrimaryPressed[i], 1e-3f);
    EXPECT_FLOAT_EQ(start->visualScale(), 0.94f);
    EXPECT_EQ(clicks, 0);
    input().Release();
    // The frames give the colour and the scale time to return before they are compared with their
    // resting values.
    Frames(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(body->color() * body->tint(), UiKit::kPrimary);
    EXPECT_FLOAT_EQ(start->visualScale(), 1.0f);
}

TEST_F(Kit, APopupsDimmerSwallowsTouchesAndItsCloseButtonClicks) {
    int under = 0, closed = 0;
    // Built before the popup, so the popup lies over it. The count stays 0 only if something of
    // the popup takes the tap first.
    ButtonAt(*root->GetComponent<eng::Canvas>(), "Under", {-400, -800}, {200, 200}, &under);
    UiKit::Popup popup = UiKit::TitledPopup(*root, "SETTINGS", {900, 800});
    ASSERT_NE(popup.closeButton, nullptr);
    popup.closeButton->AddClickListener([&] { ++closed; });
    Tap(Screen({-400, -800}));
    EXPECT_EQ(under, 0);
    const eng::UiRect r = popup.closeButton->rectTransform().pixelRect();
    Tap(r.center());
    EXPECT_EQ(closed, 1);
    // The close button stays inside the window even though it overhangs the panel's corner.
    EXPECT_LE(r.max().x, 1080.0f);
}

}  // namespace
