// The currency bar: counters and key slots following the balances, the key flight's target slot,
// counting up while shown and not while hidden, and a bonus-level obstacle paying through it.
#include <gtest/gtest.h>

#include <string>

#include "content/fx/FxContent.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Canvas.h"
#include "game/GameTestFixture.h"
#include "src/drawing/MatchContext.h"
#include "src/economy/ShopManager.h"
#include "src/fighters/DamagedCurrencyObstacle.h"
#include "src/game/StatisticsManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UniversalScreenTest : public gametest::GameTest {
protected:
    UniversalScreenTest() {
        RegisterScreensManagerPrefab();
        RegisterFxContent();
        static_cast<eng::ScriptedInput*>(engine->inputSource())->SetScreenSize({1080.0f, 1920.0f});
        // The current input state is set along with its source, so the size already holds before a
        // frame has run.
        eng::Input::MutableState().screenSize = {1080.0f, 1920.0f};
        settings.maxKeysCount = 5;
        // The source hands out the address of the fixture's own settings, so it is good only while
        // the fixture lives. The 5 in maxKeysCount is the number of key slots the tests expect.
        MatchContext::SetSettingsSource([this] { return &settings; });
    }
    // The haptics state is static and outlives the fixture, so it is cleared for the next test.
    ~UniversalScreenTest() override { eng::Haptics::Reset(); }

    UniversalScreen& bar() {
        auto* screen = ScreensManager::Instance()->GetUniversalScreen<UniversalScreen>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Goes through the shop manager, whose change event the bar listens to while it is shown. A
    // negative amount takes currency away.
    void Add(CurrencyType type, int amount) {
        ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(type, amount));
    }
    std::string Shown(CurrencyType type) {
        return (type == CurrencyType::Coins ? bar().coinsCountText : bar().gemsCountText)->text();
    }
    std::vector<bool> LitSlots() {
        std::vector<bool> lit;
        for (auto& slot : bar().keysElements) lit.push_back(slot->IsActive());
        return lit;
    }
    // Gives -1 for a null pointer or a transform that is no key slot, so a wrong target fails the
    // comparison with the expected index.
    int SlotIndex(const eng::Transform* t) {
        for (std::size_t i = 0; i < bar().keysElements.size(); ++i)
            if (&bar().keysElements[i]->transform() == t) return static_cast<int>(i);
        return -1;
    }

    GameSettings settings;
};

TEST_F(UniversalScreenTest, KeySlotsLightForTheKeysHeldAndAKeyFliesToTheFirstDarkOne) {
    struct Case {
        int keys;
        std::vector<bool> lit;
        int target;
    };
    const Case cases[] = {
        {0, {false, false, false, false, false}, 0},
        {3, {true, true, true, false, false}, 3},
        {5, {true, true, true, true, true}, 0},  // a full row: the first slot
    };
    bar().Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Adds only the difference, which leaves exactly the keys of the case: from 0 to 3 adds 3,
        // from 3 to 5 adds 2.
        Add(CurrencyType::Keys, c.keys - ShopManager::Instance()->GetCurrencyCount(CurrencyType::Keys));
        EXPECT_EQ(LitSlots(), c.lit);  // at once, no count-up
        EXPECT_EQ(SlotIndex(bar().GetFirstDisabledKey()), c.target);
        // The lit and dark slots look it.
        const auto& first = *bar().keysElements.front();
        EXPECT_EQ(first.keyImage->color(), c.keys > 0 ? first.enabledColor : first.disabledColor);
    }

    // A key flight aims at slot 3 of 3 held and shows the row only while it lasts.
    Add(CurrencyType::Keys, -2);
    // Five keys less two leaves 3, so slots 0 to 2 are lit and index 3, the fourth slot, is the
    // first dark one.
    const CustomCurrencyAnimateInfo* keys = bar().FindAnimateInfo(CurrencyType::Keys);
    ASSERT_TRUE(keys && keys->AnimationInfo);
    eng::GameObject& row = *bar().keyElementsRoot;
    // The bar itself is shown at this point; the key row is switched on and off separately.
    EXPECT_FALSE(row.activeSelf());
    bool landed = false;
    // The key is added by the last callback and not by the bar. Slot 3 lights only if that
    // callback runs, and a second run would light slot 4 as well and fail the check below.
    bar().PlayCurrencyAnimation(
        CurrencyType::Keys, {}, [&] { landed = true; },
        [] { ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Keys, 1)); });
    EXPECT_EQ(SlotIndex(keys->CurrencyAnimationController->TargetCurrencyPoint()), 3);
    EXPECT_TRUE(row.activeSelf());
    engine->StepSeconds(3.0f, kFrame);
    EXPECT_TRUE(landed);
    EXPECT_EQ(LitSlots(), (std::vector<bool>{true, true, true, true, false}));
    // The row stays for HideDelayIfInactive after the flight; the extra 0.1 s steps past the end
    // of it.
    engine->StepSeconds(keys->HideDelayIfInactive + 0.1f, kFrame);
    EXPECT_FALSE(row.activeSelf());
}

TEST_F(UniversalScreenTest, ShownCountersCountUpAndHiddenOnesCatchUpAtTheNextShow) {
    // The balances are written before the bar is shown, so its first texts must come from what
    // Show reads and not from a change event.
    StatisticsManager::Instance().SetCurrency(CurrencyType::Coins, 120);
    StatisticsManager::Instance().SetCurrency(CurrencyType::Gems, 5);
    bar().Show();
    EXPECT_EQ(Shown(CurrencyType::Coins), "120");
    EXPECT_EQ(Shown(CurrencyType::Gems), "5");

    Add(CurrencyType::Gems, 100);
    // Half-way through the count from 5 to 105. Only the limits are checked, so the exact pace of
    // the counting is left open.
    engine->StepSeconds(bar().durationOfAccrual * 0.5f, kFrame);
    const int halfway = std::stoi(Shown(CurrencyType::Gems));
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 105);
    // A second change while counting goes on from where the text stands to the new balance.
    Add(CurrencyType::Gems, 20);
    // The two spare frames absorb rounding in the step count. The end value is 5 + 100 + 20 = 125.
    engine->StepSeconds(bar().durationOfAccrual + 2.0f * kFrame, kFrame);
    EXPECT_EQ(Shown(CurrencyType::Gems), "125");
    EXPECT_EQ(Shown(CurrencyType::Coins), "120");

    bar().Hide(nullptr);
    // Changes made while hidden must reach the balance but not the text: 120 + 380 gives the 500
    // seen at the next show.
    Add(CurrencyType::Coins, 380);
    Add(CurrencyType::Keys, 2);
    engine->StepSeconds(1.0f, kFrame);
    EXPECT_EQ(Shown(CurrencyType::Coins), "120");  // not listening while hidden
    bar().Show();
    EXPECT_EQ(Shown(CurrencyType::Coins), "500");  // at once
    EXPECT_EQ(LitSlots(), (std::vector<bool>{true, true, false, false, false}));
    // Showing twice does not listen twice: one change, one count.
    bar().Show();
    Add(CurrencyType::Coins, 1);
    engine->StepSeconds(bar().durationOfAccrual + 2.0f * kFrame, kFrame);
    EXPECT_EQ(Shown(CurrencyType::Coins), "501");
}

TEST_F(UniversalScreenTest, ABrokenObstaclePaysOnceWhenItsFirstIconLands) {
    bar().Show();
    auto* obstacle = scene().CreateObject("Crate")->AddComponent<DamagedCurrencyObstacle>();
    obstacle->rewardInfo = CurrencyRewardInfo(CurrencyType::Gems, 4);
    int changes = 0;
    // Counts the payments, which the balance alone would not tell apart: one sum of 4 is a single
    // change, while one gem per icon would be four.
    ShopManager::Instance()->OnCurrencyValueChanged.Subscribe([&](CurrencyType, int, int) { ++changes; });
    // The count is a running total, so only the difference from here on is compared.
    const int buzzes = eng::Haptics::vibrationCount();
    obstacle->TryDamage();
    // The second hit must do nothing. Another reward would bring the balance to 8 and double the
    // buzzes.
    obstacle->TryDamage();
    EXPECT_EQ(ShopManager::Instance()->GetCurrencyCount(CurrencyType::Gems), 0);  // still in the air
    // From here on the payment must not depend on the obstacle, which started the flight.
    scene().Destroy(&obstacle->gameObject());  // the level may go before the icons land
    const auto& gems = *bar().FindAnimateInfo(CurrencyType::Gems)->AnimationInfo;
    // Long enough for the first icon to land, and the whole reward must be in by then.
    engine->StepSeconds(gems.DelayBeforePush + gems.PushDuration + 0.1f, kFrame);
    EXPECT_EQ(ShopManager::Instance()->GetCurrencyCount(CurrencyType::Gems), 4);
    // The remaining icons land in this time. Each adds a buzz, making 4 in all, but no more gems.
    engine->StepSeconds(3.0f, kFrame);
    EXPECT_EQ(ShopManager::Instance()->GetCurrencyCount(CurrencyType::Gems), 4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(eng::Haptics::vibrationCount() - buzzes, 4);  // as many icons as gems
    EXPECT_EQ(Shown(CurrencyType::Gems), "4");
}

}  // namespace
}  // namespace ink
