/*
 * Checks the idle cards: their prices, purchases, passive income, popup and the free card paid for
 * by a video. The fixture builds a controller on small made-up settings, puts levels in
 * IdleData.save and coins in the statistics, and then raises game state changes or calls the
 * controller directly. Stored levels are read when the controller loads, so they have to be
 * written before its first use in a launch. Coins set through the statistics do not refresh the
 * cards, so a test asks for that itself. The clock is moved by hand, which makes absences exact.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/LocalClock.h"
#include "game/GameTestFixture.h"
#include "src/economy/ShopManager.h"
#include "src/game/GameManager.h"
#include "src/game/SessionManager.h"
#include "src/game/StatisticsManager.h"
#include "src/idle/IdleController.h"
#include "src/services/AdvertisementManager.h"

namespace ink {
namespace {

// An ad network whose readiness and answer the test decides; it answers at once.
class ScriptedAds : public DummyAdvertisement {
public:
    // Keeps the addresses and not the values, so a test can change the answer between two videos.
    // The flags must outlive this object; they are fields of the fixture.
    ScriptedAds(bool* ready, bool* watched) : ready_(ready), watched_(watched) {}
    bool IsVideoReady() const override { return *ready_; }
    // The callback runs before ShowVideo returns, so a test can check the result on the next line.
    void ShowVideo(ShowCallback callback) override { callback(*watched_); }

private:
    bool* ready_;
    bool* watched_;
};

// Prices and modifiers grow in a straight line. With stored level n the next purchase costs
// startPrice + n * priceStep: for the force card at 3 that is 100 + 3 * 50 = 250. The modifier of
// level info n is startMod + (n - 1) * modStep: for force at 2 that is 300 + 15 = 315. Levels are
// stored from 0, so a maxLevel of 5 is reached at stored level 4.
IdleTypeConfig Config(IdleCardTypes type, int position, int startPrice, int priceStep, float startMod,
                      float modStep, int maxLevel) {
    IdleTypeConfig c;
    c.Name = ToString(type);
    c.type = type;
    c.positionIndex = position;
    c.startPrice = startPrice;
    c.priceChangeValue = priceStep;
    c.startModificator = startMod;
    c.modificatorChangeValue = modStep;
    c.maxLevel = maxLevel;
    return c;
}

class IdleControllerTest : public gametest::GameTest {
protected:
    IdleControllerTest() {
        auto data = std::make_shared<IdleDataSO>();
        // Listed out of slot order: the cards are placed by positionIndex.
        data->idleSettings = {Config(IdleCardTypes::Money, 2, 150, 100, 10.0f, 5.0f, 30),
                              Config(IdleCardTypes::Force, 0, 100, 50, 300.0f, 15.0f, 5),
                              Config(IdleCardTypes::Speed, 1, 80, 20, 3.0f, 0.25f, 3)};
        data->forceCardBackground = "force-bg";
        data->disabledForceCardBackground = "force-off";
        data->forceCardIcon = "force-icon";
        // Shared as const from here on. A test that needs other settings makes a copy and replaces
        // the pointer before the controller is created.
        gameData = data;
    }

    // The controller as the game makes it: an authored object found by name, then initialised.
    IdleController& Controller() {
        // Created at the first call and again after a Restart, when the scene has no such object.
        // The settings are in place before Instance() is reached, so initialising finds them.
        if (!scene().Find("IdleController")) {
            auto* component = scene().CreateObject("IdleController")->AddComponent<IdleController>();
            component->gameData = gameData;
            component->secondsBetweenIdlePopup = 600.0f;
        }
        return *IdleController::Instance();
    }
    // Goes past the shop, so no currency event is raised and the cards keep their old state until
    // something updates them.
    void SetCoins(int coins) { StatisticsManager::Instance().SetCurrency(CurrencyType::Coins, coins); }
    int Coins() { return ShopManager::Instance()->GetCurrencyCount(CurrencyType::Coins); }
    IdleCard& Card(IdleCardTypes type) {
        for (auto& c : Controller().idleCards())
            if (c->type() == type) return *c;
        // A missing card ends the test here, as there is no card to refer to.
        throw std::runtime_error("no card");
    }
    // Without incomeStart the time key is not written at all, which is a case of its own: the
    // controller then takes the moment of loading.
    void StoreLevels(int force, int speed, int money,
                     std::optional<eng::DateTime> incomeStart = std::nullopt) {
        eng::SaveFiles::Save("FORCE_LEVEL", force, "IdleData.save");
        eng::SaveFiles::Save("SPEED_LEVEL", speed, "IdleData.save");
        eng::SaveFiles::Save("MONEY_LEVEL", money, "IdleData.save");
        if (incomeStart) eng::SaveFiles::Save("LAST_RECEIVE_INCOME_TIME", *incomeStart, "IdleData.save");
    }

    // Rewarded videos through the real advertisement manager, scripted by the two flags.
    void UseAds() {
        // Passes the addresses of the two flags, so changing videoReady or videoWatched afterwards
        // still takes effect.
        AdvertisementManager::Instance()->SetAdvertisement(
            std::make_unique<ScriptedAds>(&videoReady, &videoWatched));
    }
    // What the game raises when it changes state; the controller must be listening.
    void EnterState(GameStates from, GameStates to) { GameManager::GameStateChangedEvent().Invoke(from, to); }

    std::shared_ptr<const IdleDataSO> gameData;
    // By default a video is ready and watched to the end; tests switch off the one they are about.
    bool videoReady = true;
    bool videoWatched = true;
};

TEST_F(IdleControllerTest, CardsArePlacedBySlotWithTheirArt) {
    const IdleCards& cards = Controller().idleCards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->type(), IdleCardTypes::Force);
    EXPECT_EQ(cards[1]->type(), IdleCardTypes::Speed);
    EXPECT_EQ(cards[2]->type(), IdleCardTypes::Money);
    EXPECT_EQ(cards[0]->staticData.background, "force-bg");
    EXPECT_EQ(cards[0]->staticData.disabledBackground, "force-off");
    EXPECT_EQ(cards[0]->staticData.icon, "force-icon");
    // The balance is zero and each card costs something, so none can be bought.
    for (auto& c : cards) EXPECT_EQ(c->dynamicData.state, IdleCardStates::Locked);
}

TEST_F(IdleControllerTest, StatesAndPricesFollowLevelAndBalance) {
    struct Case {
        int storedForce;
        int coins;
        IdleCardStates state;
        int price;
        const char* levelText;
        const char* priceText;
    };
    // Each price is tried with exactly enough coins and with one too few. Stored level 3 costs 100
    // + 3 * 50 = 250, so 250 unlocks and 249 does not. Stored level 4 is the top of a card with
    // maxLevel 5: the price is 0 and no balance unlocks it. The text shows the stored level plus
    // one.
    const Case cases[] = {
        {0, 100, IdleCardStates::Unlocked, 100, "Level 1", "100"},
        {0, 99, IdleCardStates::Locked, 100, "Level 1", "100"},
        {3, 250, IdleCardStates::Unlocked, 250, "Level 4", "250"},
        {3, 249, IdleCardStates::Locked, 250, "Level 4", "250"},
        {4, 100000, IdleCardStates::LockedMax, 0, "Level 5", "Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedForce) + " / " + std::to_string(c.coins));
        // The new levels are read only by a new controller, so each case begins with a restart.
        Restart();
        StoreLevels(c.storedForce, 0, 0);
        SetCoins(c.coins);
        Controller().UpdateCards();
        const IdleCard& card = Card(IdleCardTypes::Force);
        EXPECT_EQ(card.dynamicData.state, c.state);
        EXPECT_EQ(card.dynamicData.level, c.storedForce);
        EXPECT_EQ(card.dynamicData.price, c.price);
        const IdleCardUpdateData texts = card.dynamicData.GetUpdateData(TextSettings{});
        EXPECT_EQ(texts.levelText, c.levelText);
        EXPECT_EQ(texts.priceText, c.priceText);
    }
}

TEST_F(IdleControllerTest, BuyingSpendsCoinsAndRaisesTheLevel) {
    SetCoins(100);
    Controller().UpdateCards();
    std::vector<std::tuple<CurrencyType, int, int>> changes;
    ShopManager::Instance()->OnCurrencyValueChanged.Subscribe(
        [&](CurrencyType t, int n, int a) { changes.emplace_back(t, n, a); });
    int updates = 0;
    // Subscribed after the first UpdateCards, so only the refreshes caused by the purchase are
    // counted.
    IdleController::UpdateCardsEvent().Subscribe([&](const IdleCards&) { ++updates; });

    Card(IdleCardTypes::Force).TryBuyCard();
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Force), 1);
    EXPECT_EQ(Coins(), 0);
    ASSERT_EQ(changes.size(), 1u);
    // The event carries the currency, the new balance and the change: 100 - 100 = 0, by -100.
    EXPECT_EQ(changes[0], std::make_tuple(CurrencyType::Coins, 0, -100));
    // The balance change refreshed the cards: the next level (150) is out of reach.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Card(IdleCardTypes::Force).dynamicData.state, IdleCardStates::Locked);
    // Stored level 1 now: 100 + 1 * 50.
    EXPECT_EQ(Card(IdleCardTypes::Force).dynamicData.price, 150);

    // A locked card does nothing when tapped.
    Card(IdleCardTypes::Force).TryBuyCard();
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Force), 1);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(IdleControllerTest, AStaleUnlockedCardNeverOverspends) {
    SetCoins(100);
    Controller().UpdateCards();
    SetCoins(10);  // changed behind the shop's back, so no refresh
    Card(IdleCardTypes::Force).TryBuyCard();
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Force), 0);
    EXPECT_EQ(Coins(), 10);
    // The refused purchase also corrects the card: nothing else has refreshed it since the balance
    // fell to 10.
    EXPECT_EQ(Card(IdleCardTypes::Force).dynamicData.state, IdleCardStates::Locked);
}

// What is on disk right now, as a crash would leave it (no pause, no quit).
nlohmann::json OnDisk(const std::filesystem::path& file) {
    // Never throws: a missing file gives null, and a damaged one gives a discarded value, because
    // exceptions are switched off in the parse.
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

TEST_F(IdleControllerTest, APurchaseIsOnDiskWithItsCoinsAfterOneFrame) {
    SetCoins(1000);
    Controller().UpdateCards();
    Frames(1);
    Card(IdleCardTypes::Force).TryBuyCard();
    Card(IdleCardTypes::Money).TryBuyCard();
    Frames(1);  // the end of the frame writes what the step saved; no pause comes

    const nlohmann::json file = OnDisk(dir.path() / "IdleData.save");
    // The default of -1 tells a missing key from a stored 0. The speed card was not bought, yet
    // its level is expected on disk with the others.
    EXPECT_EQ(file.value("FORCE_LEVEL", -1), 1);
    EXPECT_EQ(file.value("SPEED_LEVEL", -1), 0);
    EXPECT_EQ(file.value("MONEY_LEVEL", -1), 1);
    // Income starts counting at the first money card.
    EXPECT_EQ(file.value("LAST_RECEIVE_INCOME_TIME", ""), "2026-05-01T12:00:00");

    // A restart from these files (the quit writes nothing new for the idle cards).
    Restart();
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Force), 1);
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Money), 1);
    EXPECT_EQ(Coins(), 1000 - 100 - 150);
}

TEST_F(IdleControllerTest, BuyingWithExactlyEnoughOneCoinShortAndAtTheTop) {
    struct Case {
        int storedForce, coins;
        int levelAfter, coinsAfter;
    };
    // Columns are the stored level and coins, then both after the attempt. Exactly 100 buys the
    // first level and leaves 0, 99 buys nothing, and at the top the 100000 coins stay unspent.
    const Case cases[] = {{0, 100, 1, 0}, {0, 99, 0, 99}, {4, 100000, 4, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedForce) + " / " + std::to_string(c.coins));
        Restart();
        StoreLevels(c.storedForce, 0, 0);
        SetCoins(c.coins);
        Controller();
        EnterState(GameStates::GameOver, GameStates::Menu);  // the menu refreshes the cards
        Card(IdleCardTypes::Force).TryBuyCard();
        Frames(1);
        // The checks that follow read a reloaded game, so level and balance must both have been
        // saved.
        Restart();
        EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Force), c.levelAfter);
        EXPECT_EQ(Coins(), c.coinsAfter);
    }
}

TEST_F(IdleControllerTest, TheFightersReadTheModifiersAtTheStoredLevel) {
    StoreLevels(2, 0, 0);
    // Force at stored level 2 (level info 2), speed never bought (level info 0).
    EXPECT_FLOAT_EQ(Controller().GetPlayerIdleLevelInfo(IdleCardTypes::Force).modificator, 315.0f);
    // Level info 0 lies one step below the start value: 3.0 - 0.25 = 2.75.
    EXPECT_FLOAT_EQ(Controller().GetPlayerIdleLevelInfo(IdleCardTypes::Speed).modificator, 2.75f);
    // Level info 1 has the start price, so the price of the next purchase belongs to the level
    // after the stored one.
    EXPECT_EQ(Controller().GetIdleLevelInfo(IdleCardTypes::Speed, 1).price, 80);
}

TEST_F(IdleControllerTest, ADamagedLevelIsHeldWithinTheCard) {
    test::LogCatcher log;
    StoreLevels(99, -4, 0);
    Controller();
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Force), 4);  // maxLevel 5: the last stored level
    EXPECT_EQ(Controller().GetLevelNumber(IdleCardTypes::Speed), 0);
    // One message each for 99 and -4; the money level of 0 is within range. The repeated
    // Controller() calls add no more, as the levels are loaded once.
    EXPECT_EQ(log.Count("IdleData.save holds"), 2);
    Controller().UpdateCards();
    EXPECT_EQ(Card(IdleCardTypes::Force).dynamicData.state, IdleCardStates::LockedMax);
}

TEST_F(IdleControllerTest, PassiveIncomeOverTheAbsence) {
    // Money at stored level 2: m = 10 + 5 = 15.
    struct Case {
        int minutesAway;
        int income;
    };
    // Two minutes pay nothing; from three minutes up to the second full hour the pay is one unit
    // of 15. After that whole hours count: 5 h 30 min gives 5 * 15 = 75. The cap is 24 hours, 24 *
    // 15 = 360, so 30 hours pay the same as 24.
    const Case cases[] = {
        {2, 0},         {3, 15},        {59, 15}, {60, 15}, {119, 15}, {5 * 60 + 30, 75},
        {24 * 60, 360}, {30 * 60, 360}, {-90, 0},  // the clock was set back
    };
    const eng::DateTime now = eng::LocalClock::Now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesAway);
        Restart();
        // The -90 case puts the start of the income 5400 s in the future.
        StoreLevels(0, 0, 2, now.AddSeconds(-60 * c.minutesAway));
        EXPECT_EQ(Controller().CalculatePassiveIncome(), c.income);
    }
}

TEST_F(IdleControllerTest, TheIncomeUnitIsTruncatedBeforeItIsMultiplied) {
    auto data = std::make_shared<IdleDataSO>(*gameData);
    // Index 0 is the money card, because the settings keep their listed order and are not sorted
    // by slot.
    data->idleSettings[0].startModificator = 7.9f;
    data->idleSettings[0].modificatorChangeValue = 0.0f;
    gameData = data;
    StoreLevels(0, 0, 1, eng::LocalClock::Now().AddSeconds(-3 * 3600));
    // 7.9 is cut to 7 and then multiplied by 3 hours, giving 21. Multiplying first would give 23.7
    // and so 23.
    EXPECT_EQ(Controller().CalculatePassiveIncome(), 21);
}

TEST_F(IdleControllerTest, WithoutTheMoneyCardThereIsNoIncomeAndNoPopup) {
    // Twenty hours away would pay well, but the money level is 0. The force and speed levels must
    // not stand in for it.
    StoreLevels(3, 2, 0, eng::LocalClock::Now().AddSeconds(-20 * 3600));
    EXPECT_EQ(Controller().CalculatePassiveIncome(), 0);
    EXPECT_FALSE(Controller().TryShowIdlePopup());
}

TEST_F(IdleControllerTest, ThePopupComesOnMenuEntryButNotFromTheShop) {
    StoreLevels(0, 0, 2, eng::LocalClock::Now().AddSeconds(-2 * 3600));
    int inits = 0;
    IdleController::InitCardsEvent().Subscribe([&](const IdleCards&) { ++inits; });

    Controller();
    // Coming back from the shop still sets up the cards, so the init event is raised, but the two
    // hours of waiting income are not offered.
    EnterState(GameStates::Shop, GameStates::Menu);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(Controller().currentIncome(), 0);
    EnterState(GameStates::Menu, GameStates::Match);
    EXPECT_EQ(inits, 1);
    EnterState(GameStates::GameOver, GameStates::Menu);
    // Two hours at 15 each.
    EXPECT_EQ(Controller().currentIncome(), 30);
    EXPECT_EQ(Controller().lastIdlePopupShowDate(), eng::LocalClock::Now());

    // Closed without collecting: the next one waits secondsBetweenIdlePopup (600 s here).
    eng::LocalClock::Advance(599);
    EXPECT_FALSE(Controller().TryShowIdlePopup());
    // 599 + 1 makes exactly 600 s, so the wait is over at the limit itself and not just past it.
    eng::LocalClock::Advance(1);
    EXPECT_TRUE(Controller().TryShowIdlePopup());
}

TEST_F(IdleControllerTest, TheDailyRewardOfferKeepsThePopupAway) {
    StoreLevels(0, 0, 2, eng::LocalClock::Now().AddSeconds(-2 * 3600));
    // Two hours of income are due, so the flag alone holds the popup back.
    SessionManager::Instance().IsDailyRewardWasShowed = true;
    EXPECT_FALSE(Controller().TryShowIdlePopup());
}

TEST_F(IdleControllerTest, CollectingPaysOnceOrThreeTimesWithAVideo) {
    for (int multiplier : {1, 3}) {
        SCOPED_TRACE(multiplier);
        Restart();
        // Written afresh for each multiplier, since collecting in the first round has moved the
        // income time.
        StoreLevels(0, 0, 2, eng::LocalClock::Now().AddSeconds(-2 * 3600));
        SetCoins(0);
        IdleController& idle = Controller();
        UseAds();
        ASSERT_TRUE(idle.TryShowIdlePopup());
        if (multiplier == 1) {
            idle.IdlePopUp_CollectEvent();
        } else {
            videoWatched = false;  // a video closed early pays nothing and keeps the offer
            idle.IdlePopUp_CollectIncreaseEvent();
            EXPECT_EQ(Coins(), 0);
            videoWatched = true;
            idle.IdlePopUp_CollectIncreaseEvent();
        }
        // Two hours at 15 make 30, or 90 with the video. The failed video before it must have left
        // the 30 in place to be multiplied.
        EXPECT_EQ(Coins(), 30 * multiplier);
        EXPECT_EQ(idle.currentIncome(), 0);
        // A new income period begins now.
        EXPECT_EQ(idle.CalculatePassiveIncome(), 0);
    }
}

TEST_F(IdleControllerTest, AFreeCardIsOfferedForAVideoEveryThirtySeconds) {
    SetCoins(85);  // speed (80) affordable, force (100) and money (150) not
    IdleController& idle = Controller();
    UseAds();
    idle.UpdateCards();
    // A video is ready, but the timer has not run out yet, so no card is offered.
    for (auto& c : idle.idleCards()) EXPECT_NE(c->dynamicData.state, IdleCardStates::ADS);

    // 1802 frames: thirty seconds at sixty frames each, and two to spare.
    Frames(30 * 60 + 2);  // the timer runs in scaled time
    EXPECT_TRUE(idle.canUnlockOneAds());
    idle.UpdateCards();
    EXPECT_FALSE(idle.canUnlockOneAds());  // consumed when offered
    IdleCard* offered = nullptr;
    // Force and money are both locked and either may be offered, so the test finds the card
    // instead of naming it.
    for (auto& c : idle.idleCards())
        if (c->dynamicData.state == IdleCardStates::ADS) offered = c.get();
    ASSERT_NE(offered, nullptr);
    EXPECT_NE(offered->type(), IdleCardTypes::Speed);  // only a Locked card is offered
    EXPECT_EQ(offered->dynamicData.GetUpdateData(TextSettings{}).priceText, "Free");

    const IdleCardTypes type = offered->type();
    offered->TryBuyCard();
    EXPECT_EQ(idle.GetLevelNumber(type), 1);
    EXPECT_EQ(Coins(), 85);  // the video paid
    // The offer was used up, so the refresh after the purchase must not turn another card into a
    // free one.
    for (auto& c : idle.idleCards()) EXPECT_NE(c->dynamicData.state, IdleCardStates::ADS);
}

TEST_F(IdleControllerTest, AnOfferWaitsWhileNoCardIsLocked) {
    // Enough for each card at its first level, so none is Locked and the offer has nowhere to go.
    SetCoins(100000);
    IdleController& idle = Controller();
    UseAds();
    Frames(31 * 60);
    idle.UpdateCards();
    EXPECT_TRUE(idle.canUnlockOneAds());
    SetCoins(0);
    idle.UpdateCards();
    // With no coins the cards lock, and the waiting offer is used at once without a second run of
    // the timer.
    EXPECT_FALSE(idle.canUnlockOneAds());
}

TEST_F(IdleControllerTest, NoVideoReadyNoOffer) {
    IdleController& idle = Controller();
    Frames(31 * 60);
    videoReady = false;
    UseAds();
    idle.UpdateCards();
    // An offer that finds no video is kept, so it can still be made at a later update.
    EXPECT_TRUE(idle.canUnlockOneAds());
    for (auto& c : idle.idleCards()) EXPECT_NE(c->dynamicData.state, IdleCardStates::ADS);
}

TEST_F(IdleControllerTest, AnAbsentIncomeTimeReadsAsTheMomentOfLoading) {
    StoreLevels(0, 0, 1);
    // The hour passes before the controller exists. Loading then takes the later time, so the hour
    // does not count as an absence.
    eng::LocalClock::Advance(3600);
    EXPECT_EQ(Controller().playerData()->lastReceivePassiveIncomeTime, eng::LocalClock::Now());
    EXPECT_EQ(Controller().CalculatePassiveIncome(), 0);
}

TEST_F(IdleControllerTest, ADisabledControllerStopsFollowingTheBalance) {
    IdleController& idle = Controller();
    int updates = 0;
    IdleController::UpdateCardsEvent().Subscribe([&](const IdleCards&) { ++updates; });
    idle.gameObject().SetActive(false);
    // Added through the shop, which raises the currency event, unlike SetCoins.
    ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 500));
    EXPECT_EQ(updates, 0);
    idle.gameObject().SetActive(true);
    ShopManager::Instance()->AddCurrency(CurrencyRewardInfo(CurrencyType::Coins, 500));
    // Exactly one: enabling the object does not refresh for the coins it missed, and it does not
    // leave the controller subscribed twice.
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace ink

namespace ink {
namespace {

// Follows one save through a collection, a restart and two clock changes. The coins must stay at
// 75 throughout, because working out or refusing income pays nothing by itself.
TEST_F(IdleControllerTest, TheClockCannotBeFarmed) {
    // Money at stored level 2 (m = 15), five hours away.
    StoreLevels(0, 0, 2, eng::LocalClock::Now().AddSeconds(-5 * 3600));
    SetCoins(0);
    Controller();
    EnterState(GameStates::GameOver, GameStates::Menu);
    ASSERT_EQ(Controller().currentIncome(), 75);
    Controller().IdlePopUp_CollectEvent();
    EXPECT_EQ(Coins(), 75);
    // This frame puts the coins and the new income time on disk. Without it the restart could
    // bring back the old time and offer the five hours again.
    Frames(1);

    // Killed right after collecting: the restart does not offer the same hours again.
    Restart();
    Controller();
    EnterState(GameStates::GameOver, GameStates::Menu);
    EXPECT_EQ(Controller().currentIncome(), 0);

    // The clock set back a day: no income, and nothing is taken.
    eng::LocalClock::Advance(-24 * 3600);
    EXPECT_EQ(Controller().CalculatePassiveIncome(), 0);
    EXPECT_FALSE(Controller().TryShowIdlePopup());
    EXPECT_EQ(Coins(), 75);

    // Back to the true time plus a jump of a week: held to the 24-hour cap.
    eng::LocalClock::Advance(24 * 3600 + 7 * 24 * 3600);
    // The two moves leave the clock seven days past the collection. That is 168 hours, of which 24
    // are paid.
    EXPECT_EQ(Controller().CalculatePassiveIncome(), 24 * 15);
}

}  // namespace
}  // namespace ink
