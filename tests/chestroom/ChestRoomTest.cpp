// The chest room: the keys through its three stages with the video refused and accepted, where the
// best reward can be, what each tile pays, and a game killed between a payment and its record.
#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "chestroom/ChestFixture.h"
#include "engine/save/SaveFiles.h"
#include "src/chestroom/BaseChestRoom.h"
#include "src/chestroom/ChestRoomScreen.h"
#include "src/economy/MoneyReward.h"
#include "src/ui/results/GameOverDefault.h"
#include "src/ui/results/GameOverScreenInfo.h"

namespace ink::chesttest {
namespace {

// Records what the room announces while a test taps its tiles, and can replace the running game
// with a fresh one on the same save folder.
class ChestRoomTest : public ChestGameTest {
protected:
    // The base constructor has already started the game when this subscribes.
    ChestRoomTest() { Listen(); }

    void Listen() {
        BaseChestRoom::OpenSlotEvent().Subscribe(
            [this](std::shared_ptr<Reward> r) { revealed.push_back(r); });
        BaseChestRoom::BaseSlotsIsOver().Subscribe([this] { ++baseOver; });
        BaseChestRoom::AdditionalSlotsIsOver().Subscribe([this] { ++allOver; });
    }
    static BaseChestRoom& Room() { return *BaseChestRoom::Instance(); }
    void GiveKeys(int keys) { ShopManager::Instance()->AddCurrency({CurrencyType::Keys, keys}); }
    // Gives -1 when the room has no data, which keeps that case apart from a visit with 0 slots
    // left.
    static int Slots() { return Room().ChestRoomData() ? Room().ChestRoomData()->baseSlots : -1; }
    // The first closed tile, tapped.
    void TapTile(ChestRoomScreen& screen) {
        // The click is sent whether or not a slot is left, which lets a test check that a tap
        // without a key reveals nothing.
        for (auto& tile : screen.chestRoomElements)
            if (!tile->IsRevealed()) {
                tile->button->Click();
                return;
            }
        FAIL() << "no closed tile left";
    }
    std::vector<float> KeyAlphas(ChestRoomScreen& screen) {
        std::vector<float> alphas;
        for (auto& group : screen.chestRoomKeys->keysGroups) alphas.push_back(group->alpha());
        return alphas;
    }
    // Looks at the whole parent chain, so an active object under a hidden parent counts as off.
    static bool On(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    // Pays what the revealed money tiles owe: their coins land.
    std::map<CurrencyType, int> Money(std::size_t from = 0) const {
        // Rewards other than money are skipped, and a currency without a tile has no entry, so
        // callers look it up before reading it.
        std::map<CurrencyType, int> sum;
        for (std::size_t i = from; i < revealed.size(); ++i)
            if (auto* money = dynamic_cast<MoneyReward*>(revealed[i].get()))
                sum[money->rewardInfo.CurrencyType] += money->Amount();
        return sum;
    }
    // Quits without the pause or quit that would save: what is on disk is what a kill leaves.
    void Kill() {
        Frames(1);
        // Saves are sent to the scratch folder before the old engine is destroyed. Anything its
        // teardown writes lands there and leaves the real folder as the kill found it.
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(scratch.path());
        engine.reset();
        // Points back to the real folder before the new engine exists, so the restarted game reads
        // what was left there. Screen pointers taken before the kill are no longer valid.
        eng::SaveFiles::ResetForTests();
        eng::SaveFiles::SetFolder(dir.path());
        engine = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
        StartGame();
        Listen();
    }

    test::TempDir scratch;
    // In the order of the taps, which lets a test tell the stages apart by index: 0 to 2, 3 to 5
    // and 6 to 8.
    std::vector<std::shared_ptr<Reward>> revealed;
    // Goes up when the first and the second stage run out of slots, so a full visit adds 2. The
    // third stage raises allOver instead.
    int baseOver = 0;
    int allOver = 0;
};

// Plays two visits in the same game: one ends after the first stage with the video refused, the
// other goes through all three stages.
TEST_F(ChestRoomTest, KeysThroughTheStagesWithTheVideoRefusedOrAccepted) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "videos accepted" : "video refused");
        revealed.clear();
        baseOver = allOver = 0;
        // Brings the balance to exactly 5 whatever the previous visit paid: 2 keys get 3 more, 7
        // keys get -2.
        GiveKeys(5 - Balance(CurrencyType::Keys));
        ChestRoomScreen* screen = Room().OpenChestRoom(false);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(Shown(screen));
        EXPECT_EQ(Balance(CurrencyType::Keys), 2) << "entering costs 3 keys";
        EXPECT_EQ(screen->bestRewardImage->sprite().texture, Room().BestReward()->Icon().texture);
        EXPECT_EQ(KeyAlphas(*screen), (std::vector<float>{1, 1, 1}));
        int closed = 0;
        const auto closedId = screen->OnClosed.Subscribe([&] { ++closed; });

        const int stages = accept ? 3 : 1;
        for (int stage = 0; stage < stages; ++stage) {
            for (int tile = 0; tile < 3; ++tile) {
                TapTile(*screen);
                // The slots count down 2, 1, 0 within a stage.
                EXPECT_EQ(Slots(), 2 - tile);
                // The keys dim from the last to the first: tap 0 dims key 2 and tap 1 dims key 1.
                // After the third tap the rewarded panel replaces the keys, so there is nothing to
                // compare.
                if (tile < 2) {
                    EXPECT_EQ(KeyAlphas(*screen)[static_cast<std::size_t>(2 - tile)], 0.5f);
                }
            }
            if (stage < 2) {
                EXPECT_EQ(baseOver, stage + 1);
                EXPECT_FALSE(On(screen->chestRoomKeys.Get()));
                ChestRoomRewardedPanel* panel = screen->chestRoomRewardedPanel.Get();
                ASSERT_TRUE(On(panel));
                EXPECT_FALSE(screen->continueButton->gameObject().activeSelf());
                TapTile(*screen);  // no key left: nothing is revealed
                EXPECT_EQ(revealed.size(), static_cast<std::size_t>(3 * (stage + 1)));
                // NO THANKS: not tappable for 2 s, then fading in over 1 s.
                Seconds(1.9f);
                EXPECT_FALSE(panel->noThanksButton->IsInteractable());
                EXPECT_EQ(panel->noThanksButtonCanvasGroup->alpha(), 0.0f);
                // 2.5 s in total, about halfway through the fade; the wide bounds allow for frame
                // rounding. The next step reaches 3.1 s, past its end.
                Seconds(0.6f);
                EXPECT_TRUE(panel->noThanksButton->IsInteractable());
                EXPECT_GT(panel->noThanksButtonCanvasGroup->alpha(), 0.2f);
                EXPECT_LT(panel->noThanksButtonCanvasGroup->alpha(), 0.8f);
                Seconds(0.6f);
                EXPECT_EQ(panel->noThanksButtonCanvasGroup->alpha(), 1.0f);
                panel->rewardedKeysButton->Click();
                // Exactly one even in the second stage, because Answer removes the callback it
                // serves.
                ASSERT_EQ(videos->waiting.size(), 1u);
                if (!accept) {
                    videos->Answer(false);
                    EXPECT_TRUE(On(panel)) << "a failed video leaves the room waiting";
                    EXPECT_EQ(Slots(), 0);
                    panel->noThanksButton->Click();
                    // NO THANKS has ended the visit, so the refused run skips the remaining stages
                    // and joins the closing checks below.
                    break;
                }
                videos->Answer(true);
                EXPECT_FALSE(On(panel));
                EXPECT_TRUE(On(screen->chestRoomKeys.Get()));
                EXPECT_EQ(KeyAlphas(*screen), (std::vector<float>{1, 1, 1}));
                // An accepted video refills all three slots, and the next turn of the loop spends
                // them.
                EXPECT_EQ(Slots(), 3);
            }
        }
        if (accept) {
            EXPECT_EQ(allOver, 1);
            EXPECT_EQ(baseOver, 2);
            EXPECT_TRUE(On(screen->continueButton.Get()));
            EXPECT_FALSE(On(screen->chestRoomRewardedPanel.Get()));
            // No third stage to buy.
            Room().AddSlots();
            // Still 0 after the extra request: the third stage is the last one.
            EXPECT_EQ(Slots(), 0);
            screen->continueButton->Click();
        }
        EXPECT_FALSE(Shown(screen)) << "closing is at once";
        EXPECT_FALSE(Room().HasUnfinishedVisit());
        // 0.9 s and then 1.1 s in total bracket the one-second delay of OnClosed.
        Seconds(0.9f);
        EXPECT_EQ(closed, 0);
        Seconds(0.2f);
        EXPECT_EQ(closed, 1) << "OnClosed follows a second later";
        // The listener refers to the local counter, so it has to go before this turn of the loop
        // ends.
        screen->OnClosed.Unsubscribe(closedId);
        EXPECT_EQ(revealed.size(), accept ? 9u : 3u);
        Seconds(3.0f);  // the last coins land
        EXPECT_EQ(Room().OwedCount(), 0);
    }
}

// Opens all nine tiles in each of four visits and compares the balances before the coins land and
// after.
TEST_F(ChestRoomTest, TheBestRewardIsOnlyInTheLastStageAndEveryTilePaysOnce) {
    const auto& data = *Room().chestRoomData;
    auto inPool = [](const std::vector<std::shared_ptr<Reward>>& pool, const std::shared_ptr<Reward>& r) {
        return std::find(pool.begin(), pool.end(), r) != pool.end();
    };
    // If a reward were in both pools, finding it in the first six tiles would say nothing about
    // the pool it was drawn from.
    ASSERT_TRUE(std::none_of(data.secondBestRewards.begin(), data.secondBestRewards.end(),
                             [&](const auto& r) { return inPool(data.baseRewards, r); }))
        << "the authored pools must not share a reward for this test to tell them apart";
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        revealed.clear();
        const std::map<CurrencyType, int> before = {{CurrencyType::Coins, Balance(CurrencyType::Coins)},
                                                    {CurrencyType::Gems, Balance(CurrencyType::Gems)},
                                                    {CurrencyType::Keys, Balance(CurrencyType::Keys)}};
        ChestRoomScreen* screen = Room().OpenChestRoom(true);
        EXPECT_EQ(Balance(CurrencyType::Keys), before.at(CurrencyType::Keys)) << "a debug visit is free";
        const std::shared_ptr<Reward> best = Room().BestReward();
        ASSERT_TRUE(best && inPool(data.secondBestRewards, best));
        for (int i = 0; i < 9; ++i) {
            // Starts the second and third stage directly, with no video to answer.
            if (i == 3 || i == 6) Room().AddSlots();
            TapTile(*screen);
        }
        ASSERT_EQ(revealed.size(), 9u);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(inPool(data.baseRewards, revealed[static_cast<std::size_t>(i)]));
        // Its place among the last three tiles is left open; it just has to be there once.
        EXPECT_EQ(std::count(revealed.begin() + 6, revealed.end(), best), 1);
        const auto coinsInAir = Money();
        EXPECT_EQ(Balance(CurrencyType::Coins), before.at(CurrencyType::Coins)) << "paid when the coins land";
        Seconds(4.0f);
        for (CurrencyType type : {CurrencyType::Coins, CurrencyType::Gems, CurrencyType::Keys}) {
            const auto it = coinsInAir.find(type);
            // A currency that no tile paid must be unchanged. With 100 coins before and two tiles
            // of 5, 110 are expected.
            EXPECT_EQ(Balance(type), before.at(type) + (it == coinsInAir.end() ? 0 : it->second))
                << ToString(type);
        }
        screen->continueButton->Click();
        // Lets the delayed OnClosed pass before the next visit opens.
        Seconds(1.5f);
    }
}

TEST_F(ChestRoomTest, AKillBetweenAPaymentAndItsRecordPaysExactlyOnce) {
    // Coins of a tile still in the air when the game is killed: paid once at the next start.
    GiveKeys(3);
    ChestRoomScreen* screen = Room().OpenChestRoom(false);
    ASSERT_NE(screen, nullptr);
    const int coins = Balance(CurrencyType::Coins), gems = Balance(CurrencyType::Gems);
    // Stops at the first money tile, and after three taps at the latest, when the slots of the
    // stage are used up.
    for (int taps = 0; taps < 3 && Money().empty(); ++taps) TapTile(*screen);
    ASSERT_FALSE(Money().empty()) << "no money tile in the first stage";
    // Taken before the kill, while the coins are still in the air and the balance does not include
    // them.
    const auto owed = Money();
    const int keysAfterTiles = Balance(CurrencyType::Keys);
    const int slotsLeft = Slots();
    Kill();
    auto paid = [&](CurrencyType type) { return owed.count(type) ? owed.at(type) : 0; };
    // The old balance plus the debt, once: a lost payment would give less and a double one more.
    EXPECT_EQ(Balance(CurrencyType::Coins), coins + paid(CurrencyType::Coins));
    EXPECT_EQ(Balance(CurrencyType::Gems), gems + paid(CurrencyType::Gems));
    EXPECT_EQ(Balance(CurrencyType::Keys), keysAfterTiles + paid(CurrencyType::Keys));
    ASSERT_TRUE(Room().HasUnfinishedVisit()) << "the visit is kept";
    EXPECT_EQ(Slots(), slotsLeft);
    // The debt was settled at the start, so nothing is left to pay again.
    EXPECT_EQ(Room().OwedCount(), 0);

    // The resumed visit costs no keys again; a tile whose coins landed before a kill is not paid twice.
    const int keys = Balance(CurrencyType::Keys);
    screen = Room().OpenChestRoom(false);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Balance(CurrencyType::Keys), keys);
    // If the money tile was the third one tapped, no slot is left and this half is skipped.
    if (Slots() > 0) {
        revealed.clear();
        TapTile(*screen);
        // Long enough for the coins to land, so this kill comes after the payment, unlike the
        // first one.
        Seconds(4.0f);
        const int coinsNow = Balance(CurrencyType::Coins);
        Kill();
        EXPECT_EQ(Balance(CurrencyType::Coins), coinsNow);
        EXPECT_EQ(Room().OwedCount(), 0);
    }
}

TEST_F(ChestRoomTest, AKillRightAfterEnteringKeepsTheVisitItsKeysBought) {
    GiveKeys(4);
    ASSERT_NE(Room().OpenChestRoom(false), nullptr);
    Kill();
    // 4 keys less the 3 for entering. The visit they bought has to survive although no tile was
    // opened.
    EXPECT_EQ(Balance(CurrencyType::Keys), 1);
    ASSERT_TRUE(Room().HasUnfinishedVisit());
    EXPECT_EQ(Slots(), 3);
    ChestRoomScreen* screen = Room().OpenChestRoom(false);
    // Going back into the kept visit charges nothing, so the balance stays at 1.
    EXPECT_EQ(Balance(CurrencyType::Keys), 1);
    EXPECT_EQ(KeyAlphas(*screen), (std::vector<float>{1, 1, 1}));
    ASSERT_NE(Room().BestReward(), nullptr) << "the best reward is kept with the visit";
    EXPECT_EQ(screen->bestRewardImage->sprite().texture, Room().BestReward()->Icon().texture);
}

TEST_F(ChestRoomTest, TheResultScreenOffersTheRoomOnceTheKeysAreThere) {
    // One key short of the price of 3, so the screen has to start with the room locked.
    GiveKeys(2);
    auto info = std::make_shared<GameOverScreenInfo>();
    info->IsWin = true;
    auto* result = screens->ShowScreen<GameOverDefault>(info);
    ASSERT_NE(result, nullptr);
    eng::Button* open = result->openChestRoomButton.Get();
    ASSERT_NE(open, nullptr);
    // Both lambdas read the live objects at each call, so the same checks serve before and after
    // the third key.
    auto offered = [&] { return open->gameObject().activeInHierarchy(); };
    auto locked = [&] { return result->objectsDisabledChestRoom.front()->activeInHierarchy(); };
    EXPECT_FALSE(offered());
    EXPECT_TRUE(locked());
    GiveKeys(1);
    EXPECT_TRUE(offered()) << "a key earned while the screen shows switches it at once";
    EXPECT_FALSE(locked());

    open->Click();
    auto* room = screens->GetScreen<ChestRoomScreen>();
    ASSERT_TRUE(Shown(room));
    EXPECT_EQ(Balance(CurrencyType::Keys), 0);
    for (int i = 0; i < 3; ++i) TapTile(*room);
    // Past the 2 s in which NO THANKS does not react.
    Seconds(2.5f);
    room->chestRoomRewardedPanel->noThanksButton->Click();
    Seconds(1.5f);
    EXPECT_FALSE(Shown(room));
    // The expected value is worked out from the balance: with 0 to 2 keys the offer is gone, with
    // 3 or more it is back.
    EXPECT_EQ(offered(), Balance(CurrencyType::Keys) >= 3) << "a key tile may have given some back";
    EXPECT_TRUE(result->IsActive()) << "the result is still there to claim";
}

}  // namespace
}  // namespace ink::chesttest
