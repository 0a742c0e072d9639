// The progression widgets: step bars filling and paying one slot per step, the player-level pulse,
// the result bar built from its data asset, and a fighter's health panel whose lagging bar runs on
// real time.
#include <gtest/gtest.h>

#include "content/screens/ResultProgressView.h"
#include "engine/save/SaveFiles.h"
#include "engine/ui/UiFixture.h"
#include "src/core/TimeManager.h"
#include "src/fighters/Character.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/results/CharacterHealthPanel.h"
#include "src/ui/results/PlayerLevelUiController.h"
#include "src/ui/results/ProgressController.h"

namespace ink {

// A slot that counts what it pays.
class CountingSlot : public ProgressRewardElementBase {
public:
    // The override does not call the base, so a payment shows up in the counter and nowhere else.
    ENG_COMPONENT(CountingSlot)
    int paid = 0;
    void GetReward() override { ++paid; }
};

// Counts how often the caption asks for what follows the level display. The widget makes that call
// at once when the level is unchanged, and only after the pulse and the shake when it is new.
class CountingLevelUi : public PlayerLevelUiController {
public:
    ENG_COMPONENT(CountingLevelUi)
    int showed = 0;
    void LevelControllerShowed() override { ++showed; }
};

namespace {

// At 60 frames per second the delay is 30 frames and the fill 60, so a step has landed after 90.
// The tests that wait for a fill add a few frames to that.
constexpr float kDelay = 0.5f, kDuration = 1.0f;

// The fixture for bars and captions whose step or level lives in StatisticsManager. A test stores
// a number there, tells the widget to show it, then runs frames and compares.
class ProgressWidgets : public uitest::UiTest {
protected:
    void SetUp() override {
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
    }
    void TearDown() override {
        // HealthPanel inherits this teardown and runs at a tenth of normal speed, so the scale
        // must go back to 1 before another test starts.
        TimeManager::SetTimeScale(1.0f);
        eng::SaveFiles::ResetForTests();
    }
    StatisticsManager& stats() { return StatisticsManager::Instance(); }
    // Turns seconds into frames at 60 per second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product a hair under a whole number does not lose one: 1.6 s gives 96.5, cut to
    // 96. Meant for values of zero or more.
    int Seconds(float s) { return static_cast<int>(s * 60.0f + 0.5f); }

    // A result bar of n counting slots, at stored step `stored`, created.
    ResultProgressController* Bar(int n, int stored) {
        // Stored before the bar exists, because Create takes its starting fill and its completed
        // slots from this number.
        stats().SetCurrentResultProgress(stored);
        eng::Canvas* canvas = MakeCanvas();
        auto* bar = canvas->gameObject().AddComponent<ResultProgressController>();
        bar->fillDelay = kDelay;
        bar->fillDuration = kDuration;
        fill = Box(*canvas, "Fill", {0, 0}, {500, 40});
        bar->resultProgress = fill;
        // A test may build a second bar. From then on fill and slots describe the newest one, and
        // the earlier bar can no longer be checked through them.
        slots.clear();
        for (int i = 0; i < n; ++i) {
            auto* slot = Box(*canvas, "Slot" + std::to_string(i), {0, 0}, {50, 50})
                             ->gameObject()
                             .AddComponent<CountingSlot>();
            slots.push_back(slot);
            bar->progressRewardElementBases.emplace_back(slot);
        }
        // Handed back before Create has run, so that a test can still set the reset, refresh or
        // fake-progress flags. The caller must call Create itself.
        return bar;
    }
    // Payments in slot order, so that one comparison tells both which slot paid and that the
    // others did not.
    std::vector<int> Paid() const {
        std::vector<int> out;
        for (auto* s : slots) out.push_back(s->paid);
        return out;
    }
    std::vector<bool> Done() const {
        std::vector<bool> out;
        for (auto* s : slots) out.push_back(s->IsCompleted());
        return out;
    }

    test::TempDir dir;
    // Set by Bar and null until then. Neither this pointer nor those in slots own their objects.
    eng::Image* fill = nullptr;
    std::vector<CountingSlot*> slots;
};

// With 5 slots, step 2 stands at 2/5 = 0.4 and step 3 at 3/5 = 0.6. Step 3 pays the slot at index
// 2.
TEST_F(ProgressWidgets, ANewStepFillsAfterTheDelayThenPaysItsSlotOnce) {
    ResultProgressController* bar = Bar(5, 2);
    bar->Create();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, false, false, false}));

    stats().SetCurrentResultProgress(3);
    bar->RefreshProgress();
    // 28 frames, two short of the delay.
    Frames(Seconds(kDelay) - 2);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);  // still waiting
    // 32 more frames make 60 in all: the delay is over and the fill is half a second into its one
    // second, strictly between the two steps.
    Frames(Seconds(kDuration * 0.5f) + 2);
    EXPECT_GT(fill->fillAmount(), 0.4f);
    EXPECT_LT(fill->fillAmount(), 0.6f);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 0, 0, 0}));  // paid on arrival, not before
    Frames(Seconds(kDuration));
    EXPECT_NEAR(fill->fillAmount(), 0.6f, 1e-4f);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, true, false, false}));
    // Shown again with no new step: nothing moves, nothing is paid again.
    bar->RefreshProgress();
    Frames(Seconds(kDelay + kDuration) + 5);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 1, 0, 0}));
}

TEST_F(ProgressWidgets, TheLastStepPaysOnceThenTheBarResetsAndEmpties) {
    ResultProgressController* bar = Bar(5, 4);
    // Both flags are set before Create. The first puts the stored step back to 0 once the bar is
    // full, the second redraws the bar for that new value.
    bar->shouldResetProgressAfterComplete = true;
    bar->shouldRefreshProgressAfterComplete = true;
    int reached = 0;
    bar->OnProgressReached.Subscribe([&reached] { ++reached; });
    bar->Create();
    stats().SetCurrentResultProgress(5);
    bar->RefreshProgress();
    Frames(Seconds(kDelay + kDuration) + 5);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(stats().CurrentResultProgress(), 0);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);  // emptied at once
    EXPECT_EQ(Done(), (std::vector<bool>(5, false)));
    // 180 frames, twice a full delay and fill. The redraw after the reset must not start another
    // fill that pays or reports again.
    Frames(Seconds(kDelay + kDuration) * 2);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(reached, 1);
    // A bar found complete at start-up starts empty.
    stats().SetCurrentResultProgress(5);
    // Stored at 5 of 5, as if the game had closed on a full bar. Create alone must do the reset
    // here, with no call to RefreshProgress.
    ResultProgressController* again = Bar(5, 5);
    again->shouldResetProgressAfterComplete = true;
    again->Create();
    EXPECT_EQ(stats().CurrentResultProgress(), 0);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

// Step 1 is the exception to the delayed fill: 1/5 = 0.2 is shown and the slot is marked in the
// same call, while the payment still waits out the delay and the fill.
TEST_F(ProgressWidgets, StepOneJumpsAtOnceAndStillPaysItsSlotWhenTheFillEnds) {
    ResultProgressController* bar = Bar(5, 0);
    bar->Create();
    stats().SetCurrentResultProgress(1);
    bar->RefreshProgress();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.2f);
    EXPECT_TRUE(slots[0]->IsCompleted());
    EXPECT_EQ(slots[0]->paid, 0);
    Frames(Seconds(kDelay + kDuration) + 5);
    EXPECT_EQ(Paid(), (std::vector<int>{1, 0, 0, 0, 0}));
}

// The fake adds one to the stored step: 3 counts as 4 of 4 and is complete. A stored 4 then counts
// as 5 and is not complete, so the check wants an exact match with the slot count.
TEST_F(ProgressWidgets, FakeProgressShowsTheLastSlotOneStepEarly) {
    ResultProgressController* bar = Bar(4, 3);
    bar->shouldUseFakeProgress = true;
    EXPECT_TRUE(bar->IsProgressCompleted());
    bar->Create();
    EXPECT_EQ(Done(), (std::vector<bool>(4, true)));
    stats().SetCurrentResultProgress(4);
    EXPECT_FALSE(bar->IsProgressCompleted());
    bar->shouldUseFakeProgress = false;
    EXPECT_TRUE(bar->IsProgressCompleted());
}

// Step 7 of 5 has no slot of its own. The payment falls to index 4, and the fill stops at 1
// instead of 7/5 = 1.4.
TEST_F(ProgressWidgets, AStepCountAboveTheSlotsPaysTheLastSlot) {
    ResultProgressController* bar = Bar(5, 4);
    bar->Create();
    stats().SetCurrentResultProgress(7);
    bar->RefreshProgress();
    Frames(Seconds(kDelay + kDuration) + 5);
    EXPECT_EQ(Paid(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
}

TEST_F(ProgressWidgets, TheResultBarIsBuiltFromItsDataAndPaysItsCoinsOnce) {
    eng::Canvas* canvas = MakeCanvas();
    ResultProgressController* bar =
        BuildResultProgressBar(canvas->gameObject(), {{0.5f, 0.5f}, {0, 0}, {900, 200}});
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->StepsCount(), 5);
    // The step count was asserted to be 5 first, because indexes 0 and 4 are read here. The casts
    // check the kinds of slot: currency at the start, a chest at the end.
    auto* first = dynamic_cast<CurrencyProgressRewardElement*>(bar->progressRewardElementBases[0].Get());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<ChestProgressRewardElement*>(bar->progressRewardElementBases[4].Get()), nullptr);
    bar->Create();
    // The slot the next match reaches is ringed.
    EXPECT_TRUE(first->gameObject().transform().Find("NextRing")->gameObject().activeSelf());
    // Read before the step is stored, so the check below measures the slot's payment and not a
    // fixed balance.
    const int before = stats().GetCurrency(first->currencyRewardInfo.CurrencyType);
    stats().SetCurrentResultProgress(1);
    bar->RefreshProgress();
    Frames(Seconds(bar->fillDelay + bar->fillDuration) + 120);  // no currency bar: paid on arrival
    EXPECT_EQ(stats().GetCurrency(first->currencyRewardInfo.CurrencyType),
              before + first->currencyRewardInfo.CurrencyValue);
    EXPECT_FALSE(first->gameObject().transform().Find("NextRing")->gameObject().activeSelf());
    EXPECT_TRUE(first->gameObject().transform().Find("Check")->gameObject().activeSelf());
}

// The pulse takes 1 s and the shake runs in waves of 0.4 s. The pulse therefore ends inside the
// third wave, and the reward is asked for only when that wave ends at 1.2 s.
TEST_F(ProgressWidgets, ANewLevelPulsesAndShakesThenAsksForTheRewardOnce) {
    stats().SetPlayerWinsCount(2);
    eng::Canvas* canvas = MakeCanvas();
    auto* caption = Box(*canvas, "Caption", {0, 0}, {400, 100})->gameObject().AddComponent<CountingLevelUi>();
    caption->changeDuration = 1.0f;
    caption->maxScale = 1.5f;
    caption->shakeWaveDuration = 0.4f;  // waves end at 0.4, 0.8 and 1.2 s
    caption->Create();
    caption->Show();  // the same level: asked at once
    EXPECT_EQ(caption->showed, 1);

    stats().SetPlayerWinsCount(3);
    const float x0 = caption->transform().position().x;
    caption->Show();
    // 27 frames, 0.45 s: just before the peak, which comes halfway through the pulse.
    Frames(Seconds(0.5f) - 3);
    EXPECT_GT(caption->transform().localScale().x, 1.4f);  // near the peak
    EXPECT_FALSE(caption->isScaleTweenEnded);
    // 63 frames in all, 1.05 s: the pulse is over but the third wave is not.
    Frames(Seconds(0.5f) + 6);
    EXPECT_TRUE(caption->isScaleTweenEnded);
    EXPECT_NEAR(caption->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(caption->showed, 1);  // the wave under way ends first
    // 75 frames in all, 1.25 s, just past the end of the third wave.
    Frames(Seconds(0.2f));
    EXPECT_EQ(caption->showed, 2);
    EXPECT_NEAR(caption->transform().position().x, x0, 0.5f);
    // Runs on to 1.75 s. A fourth wave would have ended at 1.6 s and shown up as another call.
    Frames(Seconds(0.5f));
    EXPECT_EQ(caption->showed, 2);  // the shake has stopped
    caption->Show();
    EXPECT_EQ(caption->showed, 3);
}

// A panel with two bars following a fighter of 100 health, so 60 health reads as a fill of 0.6.
// The lagging bar waits 30 frames and then slides for 60, counted in real time.
class HealthPanel : public ProgressWidgets {
protected:
    void SetUp() override {
        ProgressWidgets::SetUp();
        eng::Canvas* canvas = MakeCanvas();
        panel = canvas->gameObject().AddComponent<CharacterHealthPanel>();
        current = Box(*canvas, "Current", {0, 0}, {400, 40});
        falling = Box(*canvas, "Falling", {0, 0}, {400, 40});
        panel->currentHealthBar = current;
        panel->fallingHealthBar = falling;
        panel->changeFillDelay = 0.5f;
        panel->changeFillTime = 1.0f;
        fighter = scene().CreateObject("Fighter")->AddComponent<Character>();
        auto info = std::make_shared<CharacterInitInfo>();
        info->StartHealth = 100.0f;
        info->Name = "Zigzag";
        fighter->Init(info);
        panel->Show(*fighter);
        // Slow motion: the bars must not slow with the match.
        TimeManager::SetTimeScale(0.1f);
    }
    CharacterHealthPanel* panel = nullptr;
    eng::Image* current = nullptr;
    eng::Image* falling = nullptr;
    Character* fighter = nullptr;
};

TEST_F(HealthPanel, ALossShowsAtOnceAndTheLaggingBarCatchesUpInRealTime) {
    EXPECT_FLOAT_EQ(current->fillAmount(), 1.0f);
    EXPECT_EQ(panel->characterNameText.Get(), nullptr);  // no name text authored: nothing to show
    fighter->SetCurrentHealth(60.0f);
    EXPECT_FLOAT_EQ(current->fillAmount(), 0.6f);
    Frames(Seconds(0.5f) - 2);
    EXPECT_FLOAT_EQ(falling->fillAmount(), 1.0f);
    // 58 frames since the loss. On match time at a tenth of the speed, the half-second wait alone
    // would take 300 frames and the bar would still be full.
    Frames(Seconds(0.5f));
    EXPECT_GT(falling->fillAmount(), 0.6f);
    EXPECT_LT(falling->fillAmount(), 1.0f);
    // A second loss restarts the wait; the bar then slides from where it stood.
    const float stood = falling->fillAmount();
    fighter->SetCurrentHealth(30.0f);
    // 28 frames after the second loss. Had the wait not restarted, the bar would have kept sliding
    // and left the value noted above.
    Frames(Seconds(0.5f) - 2);
    EXPECT_FLOAT_EQ(falling->fillAmount(), stood);
    Frames(Seconds(1.0f) + 4);
    EXPECT_NEAR(falling->fillAmount(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(current->fillAmount(), 0.3f);
}

TEST_F(HealthPanel, ARiseMovesTheLaggingBarAtOnceAndGrowsTheCurrentOne) {
    fighter->SetCurrentHealth(40.0f);
    // 96 frames cover the 30 of waiting and the 60 of sliding, so both bars rest at 0.4 before the
    // rise.
    Frames(Seconds(1.6f));
    // On a rise the bars swap roles: the lagging one jumps to the new value and the current one
    // grows towards it from 0.4.
    fighter->SetCurrentHealth(70.0f);
    EXPECT_FLOAT_EQ(falling->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(current->fillAmount(), 0.4f);
    Frames(Seconds(1.6f));
    EXPECT_NEAR(current->fillAmount(), 0.7f, 1e-4f);
    // Detached, it no longer follows the fighter.
    panel->Hide();
    fighter->SetCurrentHealth(10.0f);
    Frames(Seconds(1.6f));
    EXPECT_NEAR(current->fillAmount(), 0.7f, 1e-4f);
}

}  // namespace
}  // namespace ink
