#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/TutorPopupScreen.h"
#include "engine/save/SaveFiles.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/ConditionUiElement.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/TutorPopup.h"
#include "ui/StandInScreens.h"

namespace {

using ink::ConditionUiType;
using standin::GameCanvas;

class SmallScreens : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::SaveFiles::ResetForTests();
        // The saves go to this test's own folder. TearDown resets them while dir still exists,
        // since members are destroyed after it has run.
        eng::SaveFiles::SetFolder(dir.path());
        standin::RegisterScreen<GameCanvas>();
        ink::RegisterTutorPopupScreen();
        {
            eng::Scene::BuildScope scope(scene());
            auto* m = scene().CreateObject("ScreensManager")->AddComponent<ink::ScreensManager>();
            m->screens = {"GameCanvas", "TutorPopup"};
        }
        screens = ink::ScreensManager::Instance();
    }
    void TearDown() override { eng::SaveFiles::ResetForTests(); }

    test::TempDir dir;
    ink::ScreensManager* screens = nullptr;
};

TEST_F(SmallScreens, TheTutorialsCloseButtonStaysOutOfReachForItsDelay) {
    auto* tutor = screens->ShowScreen<ink::TutorPopup>();
    ASSERT_NE(tutor, nullptr);
    eng::CanvasGroup* group = tutor->claimButtonCanvasGroup.Get();
    eng::Button* close = tutor->closeButton.Get();
    ASSERT_TRUE(group && close);
    ASSERT_GT(tutor->showClaimButtonDelay, 0.1f);
    Frames(20);  // the show animation settles
    const glm::vec2 at = close->rectTransform().pixelRect().center();

    // With a delay of 2 s this is 120 frames. 20 have already run and 4 are kept as a margin, so
    // the wait is 96 frames and the tap comes before the button opens.
    const int delayFrames = static_cast<int>(tutor->showClaimButtonDelay * 60.0f);
    Frames(delayFrames - 20 - 4);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    Tap(at);
    EXPECT_EQ(screens->GetCurrentScreen<ink::TutorPopup>(), tutor) << "a tap before the delay does nothing";
    EXPECT_TRUE(tutor->IsActive());

    // The 4 extra frames make up for the margin above, so the whole delay and the whole fade have
    // passed.
    Frames(static_cast<int>(tutor->showClaimButtonDuration * 60.0f) + 4);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());
    Tap(at);
    EXPECT_NE(screens->GetCurrentScreen<GameCanvas>(), nullptr);
    EXPECT_TRUE(screens->GetCurrentScreen<GameCanvas>()->IsActive());

    // Shown again, the button starts hidden again, even if the earlier fade had not finished.
    screens->ShowScreen<ink::TutorPopup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
}

TEST_F(SmallScreens, TheTutorialsRevealDoesNotCarryOverToTheNextShow) {
    auto* tutor = screens->ShowScreen<ink::TutorPopup>();
    // With a delay of 2 s the popup is left at frame 60 and shown again 20 frames later. A reveal
    // left over from the first show would come 40 frames into the second. The check is made at
    // frame 70, after that moment but well before the second show's own reveal at 120.
    Frames(static_cast<int>(tutor->showClaimButtonDelay * 60.0f) / 2);
    screens->ShowScreen<GameCanvas>();
    Frames(20);
    screens->ShowScreen<ink::TutorPopup>();
    // The first show's reveal would fire half-way through this one.
    Frames(static_cast<int>(tutor->showClaimButtonDelay * 60.0f) / 2 + 10);
    EXPECT_FALSE(tutor->claimButtonCanvasGroup->interactable());
}

TEST_F(SmallScreens, ConditionsDecideWhetherTheElementShows) {
    struct Case {
        const char* name;
        std::vector<ink::ConditionInfo> conditions;
        bool useOr;
        int wins, battles;
        bool shown;
    };
    const std::vector<ink::ConditionInfo> both = {{ConditionUiType::WinsCount, 3},
                                                  {ConditionUiType::BattlesCount, 5}};
    // Reaching a count exactly is enough: 3 wins and 5 battles meet both conditions. An empty list
    // shows the element in either mode.
    const Case cases[] = {
        {"all, one short", both, false, 3, 4, false},
        {"all, all met", both, false, 3, 5, true},
        {"any, one met", both, true, 3, 4, true},
        {"any, none met", both, true, 2, 4, false},
        {"no conditions", {}, false, 0, 0, true},
        {"no conditions, any", {}, true, 0, 0, true},
        {"a None condition never holds", {{ConditionUiType::None, 0}}, false, 9, 9, false},
    };
    auto* element = scene().CreateObject("Badge")->AddComponent<ink::ConditionUiElement>();
    auto& statistics = ink::StatisticsManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element->currentConditions = c.conditions;
        element->useOr = c.useOr;
        statistics.SetPlayerWinsCount(c.wins);
        statistics.SetPlayerBattlesCount(c.battles);
        // Starts from the opposite state, so a Show that did nothing would fail every case.
        element->gameObject().SetActive(!c.shown);
        element->Show();
        EXPECT_EQ(element->gameObject().activeSelf(), c.shown);
    }
}

}  // namespace
