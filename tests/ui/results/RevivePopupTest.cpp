// The revive offer: its countdown runs in real time under the slow motion it sets, and exactly one
// answer reaches the match, after the game canvas is back when the video was watched.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/core/TimeManager.h"
#include "src/ui/GameCanvas.h"
#include "src/ui/results/RevivePopup.h"
#include "src/ui/results/RevivePopupShowInfo.h"
#include "ui/results/ResultsFixture.h"

namespace ink::resultstest {
namespace {

class RevivePopupTest : public ResultsTest {
protected:
    // The game canvas comes up before the offer, as in a match. The callback notes whether the
    // canvas is active at the moment of the answer, which could not be told afterwards.
    RevivePopup* Offer() {
        screens->ShowScreen<GameCanvas>();
        auto info = std::make_shared<RevivePopupShowInfo>();
        info->Callback = [this](bool revived) {
            answers.push_back(revived);
            const GameCanvas* canvas = screens->GetScreen<GameCanvas>();
            canvasShownAtAnswer = canvas && canvas->IsActive();
        };
        auto* popup = screens->ShowScreen<RevivePopup>(info);
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    std::string SecondsShown(const RevivePopup& popup) const { return popup.timerText->text(); }

    std::vector<bool> answers;
    bool canvasShownAtAnswer = false;
};

TEST_F(RevivePopupTest, TheCountdownRunsInRealTimeUnderSlowMotionAndEndsInADecline) {
    RevivePopup* popup = Offer();
    // The waits below are all measured against these five seconds.
    ASSERT_FLOAT_EQ(popup->timeToAutoHidePopup, 5.0f);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), popup->timeScale);
    EXPECT_EQ(SecondsShown(*popup), "5");
    Seconds(0.5f);
    // The timer rounds up: with 4.5 seconds left it still reads 5, and after 4.3 seconds the
    // remaining 0.7 reads 1.
    EXPECT_EQ(SecondsShown(*popup), "5");
    EXPECT_FALSE(popup->skipCanvasGroup->interactable()) << "the skip button fades in later";
    Seconds(3.8f);
    EXPECT_EQ(SecondsShown(*popup), "1");
    EXPECT_TRUE(popup->skipCanvasGroup->interactable());
    EXPECT_TRUE(answers.empty());
    Seconds(0.8f);
    // 5.1 seconds have passed, so the offer has run out and declined by itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FALSE(canvasShownAtAnswer);
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 1.0f);
    // Longer than a whole countdown, so a timer still running would have sent a second answer by
    // now.
    Seconds(6.0f);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RevivePopupTest, SkipDeclinesAtOnceAndAWatchedVideoRevivesOnTheGameCanvas) {
    RevivePopup* popup = Offer();
    // The skip button needs this time to fade in before it can be pressed.
    Seconds(2.0f);
    popup->skipButton->Click();
    popup->skipButton->Click();  // a second tap in the same frame
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FALSE(canvasShownAtAnswer);

    answers.clear();
    popup = Offer();
    popup->claimButton->Click();
    popup->claimButton->Click();
    EXPECT_EQ(videos->asked, 1);
    EXPECT_TRUE(Blocked());
    videos->Answer(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The flag was still false from the decline above, so only this answer can have set it.
    EXPECT_TRUE(canvasShownAtAnswer);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FLOAT_EQ(TimeManager::timeScale(), 1.0f);
}

TEST_F(RevivePopupTest, AFailedVideoLetsTheCountdownGoOnAndALateAnswerIsDropped) {
    RevivePopup* popup = Offer();
    Seconds(1.0f);
    popup->claimButton->Click();
    Seconds(10.0f);  // a long video: the offer's time holds meanwhile
    EXPECT_TRUE(answers.empty());
    // One second ran before the video and none during it, so four of the five remain.
    EXPECT_EQ(SecondsShown(*popup), "4");
    videos->Answer(false);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(popup->IsActive());
    // Counted time is now 4.5 seconds, just short of the end, and the next 0.7 takes it past five.
    Seconds(3.5f);
    EXPECT_TRUE(answers.empty());
    Seconds(0.7f);
    EXPECT_EQ(answers, std::vector<bool>{false});

    // A video still on its way when the player skips: its answer changes nothing.
    answers.clear();
    popup = Offer();
    Seconds(2.0f);
    popup->claimButton->Click();
    // Declines directly while the video is pending. The true answer that follows must neither be
    // added to the list nor bring the canvas back.
    popup->InvokeCallback(false);
    videos->Answer(true);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(canvasShownAtAnswer);
}

}  // namespace
}  // namespace ink::resultstest
