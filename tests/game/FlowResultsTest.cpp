// After the match: the result screen of the level's kind shows what was earned, its claim pays it
// once (plainly or by video) and leads back to the menu with the next level; what the screen still
// owes survives a quit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "content/economy/CurrencyIcons.h"
#include "content/screens/MenuCanvasScreen.h"
#include "content/screens/ResultProgressView.h"
#include "content/screens/ScreensManagerPrefab.h"
#include "content/screens/UniversalScreenPrefab.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "src/economy/ShopManager.h"
#include "src/fighters/EnemyCharacter.h"
#include "src/game/StatisticsManager.h"
#include "src/services/AdvertisementManager.h"
#include "src/ui/MenuCanvas.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/results/GameOverDefault.h"
#include "src/ui/results/RewardPopUp.h"
#include "src/ui/results/RewardUIElement.h"
#include "ui/StandInScreens.h"

namespace flowtest {
namespace {

using ink::CurrencyType;
using ink::GameStates;

// Rewarded videos wait for the test's answer.
class HeldVideos : public ink::DummyAdvertisement {
public:
    void ShowVideo(ShowCallback callback) override { waiting.push_back(std::move(callback)); }
    void Answer(bool watched) {
        ASSERT_FALSE(waiting.empty()) << "no video is waiting";
        ShowCallback callback = std::move(waiting.front());
        waiting.erase(waiting.begin());
        callback(watched);
    }
    std::vector<ShowCallback> waiting;
};

class FlowResultsTest : public FlowTest {
protected:
    FlowResultsTest() {
        ink::RegisterScreensManagerPrefab();
        ink::RegisterMenuCanvasScreen();
        ink::RegisterUniversalScreenPrefab();
        ink::RegisterCurrencyIcons();  // the claimed coins fly to the bar and are paid as the first lands
        standin::RegisterScreen<standin::GameCanvas>();
        screens = ink::ScreensManager::Instance();
        screens->screens.push_back("GameCanvas");
        auto held = std::make_unique<HeldVideos>();
        videos = held.get();
        ink::AdvertisementManager::Instance()->SetAdvertisement(std::move(held));
    }

    // A fight on the given level that ends as asked, up to the result screen.
    ink::GameOverScreenBase* PlayTo(const std::string& levelName, bool win) {
        game = StartGame(OneLocation({levelName, "Default"}));
        PlayToFight();
        if (level()->Enemy() && win)
            level()->Enemy()->Kill();
        else if (level()->Enemy())
            level()->FinishLevel(false);
        else
            level()->FinishLevel(win);
        RealSeconds(game->gameSettings.matchOverTime + 0.1f);
        auto* result = screens->GetCurrentScreen<ink::GameOverScreenBase>();
        if (result) RealSeconds(1.5f);  // the amounts count up and the claims fade in
        return result;
    }
    // The coins the result bar's slot pays at the step the last match reached (the bar advances one
    // step a match and pays that slot's reward).
    static int BarCoins() {
        const auto data = eng::Resources::Load<ink::ResultProgressData>(ink::ResultProgressData::kAssetPath);
        const int step = ink::StatisticsManager::Instance().CurrentResultProgress();
        if (!data || data->slots.empty() || step <= 0) return 0;
        const auto& slot = data->slots[static_cast<std::size_t>(step - 1) % data->slots.size()];
        return slot.Currency && slot.Currency->CurrencyType == CurrencyType::Coins ? slot.Currency->CurrencyValue : 0;
    }
    static int Shown(ink::ChooseRewardCurrencyPanel* panel) {
        auto* card = panel ? panel->rewardElement.Get() : nullptr;
        return card && card->rewardText ? std::stoi(card->rewardText->text()) : -1;
    }
    int Coins() const { return ink::ShopManager::Instance()->GetCurrencyCount(CurrencyType::Coins); }
    static void Click(const ink::ClaimRewardButton* claim) {
        ASSERT_TRUE(claim && claim->IsOffered());
        claim->ClaimButton()->Click();
    }
    // The claim flies, the screen closes, the next level loads and the menu comes.
    // The progress skin's popup after the result is answered plainly, as a hurried player would.
    void ToTheMenu() {
        for (int i = 0; i < 24; ++i) {
            RealSeconds(0.25f);
            auto* popup = screens->GetScreen<ink::RewardPopUp>();
            ink::ChooseRewardPanelBase* panel = popup && popup->IsActive() ? popup->CurrentPanel() : nullptr;
            if (ink::ClaimRewardButton* plain = panel ? panel->defaultClaim.Get() : nullptr;
                plain && plain->IsOffered())
                plain->ClaimButton()->Click();
        }
    }

    ink::ScreensManager* screens = nullptr;
    ink::GameManager* game = nullptr;
    HeldVideos* videos = nullptr;
};

struct ResultCase {
    const char* what;
    const char* level;
    bool win;
    const char* screen;
    const char* header;  // empty: the screen has none
};

class ResultScreenTest : public FlowResultsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultScreenTest, ShowsTheLevelKindsScreenWithItsHeaderAndTheCoinsEarned) {
    const ResultCase& c = GetParam();
    ink::GameOverScreenBase* result = PlayTo(c.level, c.win);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ScreenName(), c.screen);
    EXPECT_TRUE(result->IsActive());
    if (auto* withHeader = dynamic_cast<ink::GameOverDefault*>(result)) {
        EXPECT_EQ(withHeader->headerText->text(), c.header);
        EXPECT_EQ(Shown(result->chooseCoinsRewardCurrencyPanel.Get()), 25);  // the default level's coins
    } else {
        EXPECT_EQ(Shown(result->chooseCoinsRewardCurrencyPanel.Get()), 0);  // a bonus level pays by its crates
    }
    // Owed until claimed.
    EXPECT_EQ(ink::StatisticsManager::Instance().UnclaimedResult(CurrencyType::Coins),
              result->coinsReward->Amount());
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultScreenTest,
    ::testing::Values(ResultCase{"win", "Default", true, "GameOverDefault", "VICTORY!"},
                      ResultCase{"loss", "Default", false, "GameOverDefault", "GAME OVER"},
                      ResultCase{"boss", "Boss", true, "GameOverDefault", "VICTORY!"},
                      ResultCase{"bonus", "Bonus", true, "GameOverBonusLevel", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FlowResultsTest, APlainClaimPressedTwicePaysOnceAndBringsTheNextLevelAndTheMenu) {
    ink::GameOverScreenBase* result = PlayTo("Default", true);
    ASSERT_NE(result, nullptr);
    const int bar = BarCoins();
    const ink::ClaimRewardButton* plain = result->chooseCoinsRewardCurrencyPanel->defaultClaim.Get();
    Click(plain);
    plain->ClaimButton()->Click();  // the same frame
    ToTheMenu();
    EXPECT_EQ(Coins(), 25 + bar);
    EXPECT_EQ(game->GameState(), GameStates::Menu);
    EXPECT_NE(screens->GetCurrentScreen<ink::MenuCanvas>(), nullptr);
    EXPECT_FALSE(result->IsActive());
    EXPECT_EQ(ink::StatisticsManager::Instance().UnclaimedResult(CurrencyType::Coins), 0);
    EXPECT_EQ(CountEvents("level_start"), 2);
    EXPECT_NE(level(), nullptr);
    RealSeconds(10.0f);
    EXPECT_EQ(Coins(), 25 + bar);
}

TEST_F(FlowResultsTest, AWatchedVideoPaysTheMultipleAndAFailedOneLeavesThePlainClaim) {
    struct Case {
        const char* what;
        bool watched;
        int coins;
    };
    // One game: the second case is the match after the first one's menu.
    for (const Case& c : {Case{"watched", true, 75}, Case{"failed, then plain", false, 25}}) {
        SCOPED_TRACE(c.what);
        ink::GameOverScreenBase* result = c.watched ? PlayTo("Default", true) : nullptr;
        if (!c.watched) {
            // From the menu the first case left: the next match.
            const int before = Coins();
            PlayToFight();
            level()->Enemy()->Kill();
            RealSeconds(game->gameSettings.matchOverTime + 1.6f);
            result = screens->GetCurrentScreen<ink::GameOverScreenBase>();
            ASSERT_NE(result, nullptr);
            const int bar = BarCoins();
            auto* coins = result->chooseCoinsRewardCurrencyPanel.Get();
            Click(coins->specialClaim.Get());
            videos->Answer(false);
            RealSeconds(0.5f);
            EXPECT_EQ(Coins(), before + bar);
            Click(coins->defaultClaim.Get());  // still offered
            ToTheMenu();
            EXPECT_EQ(Coins() - before - bar, c.coins);
            continue;
        }
        ASSERT_NE(result, nullptr);
        const int bar = BarCoins();
        Click(result->chooseCoinsRewardCurrencyPanel->specialClaim.Get());
        videos->Answer(true);
        ToTheMenu();
        EXPECT_EQ(Coins() - bar, c.coins);
        EXPECT_EQ(game->GameState(), GameStates::Menu);
    }
}

TEST_F(FlowResultsTest, TheArenasPickUpsAreShownWithTheResultButPaidOnce) {
    struct Case {
        const char* what;
        bool byVideo;
        int balance;  // after the claim: the pick-ups landed during the match, the claim pays the rest
    };
    for (const Case& c : {Case{"plain", false, 40 + 25}, Case{"video", true, 3 * (40 + 25)}}) {
        SCOPED_TRACE(c.what);
        if (game) {
            PlayToFight();
        } else {
            game = StartGame(OneLocation({"Default", "Default"}));
            PlayToFight();
        }
        const int before = Coins();
        // A crate's coins: booked for the result and credited as its icons land.
        ink::LevelManager::Instance()->CollectCurrency(ink::CurrencyRewardInfo(CurrencyType::Coins, 40));
        ink::ShopManager::Instance()->AddCurrency(ink::CurrencyRewardInfo(CurrencyType::Coins, 40));
        level()->Enemy()->Kill();
        RealSeconds(game->gameSettings.matchOverTime + 1.6f);
        auto* result = screens->GetCurrentScreen<ink::GameOverScreenBase>();
        ASSERT_NE(result, nullptr);
        const int bar = BarCoins();
        auto* coins = result->chooseCoinsRewardCurrencyPanel.Get();
        EXPECT_EQ(Shown(coins), 65);
        EXPECT_EQ(ink::StatisticsManager::Instance().UnclaimedResult(CurrencyType::Coins), 25);
        if (c.byVideo) {
            Click(coins->specialClaim.Get());
            videos->Answer(true);
        } else {
            Click(coins->defaultClaim.Get());
        }
        ToTheMenu();
        EXPECT_EQ(Coins() - before - bar, c.balance);
        EXPECT_EQ(ink::StatisticsManager::Instance().UnclaimedResult(CurrencyType::Coins), 0);
    }
}

TEST_F(FlowResultsTest, WhatTheResultStillOwesIsPaidAtTheNextStartOnce) {
    // The game was closed on its result screen with 25 coins unclaimed.
    ink::StatisticsManager::Instance().SetUnclaimedResult(CurrencyType::Coins, 25);
    game = StartGame();
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(ink::StatisticsManager::Instance().UnclaimedResult(CurrencyType::Coins), 0);
    EXPECT_FALSE(eng::SaveFiles::HasKey("unclaimed_result_Coins"));
}

}  // namespace
}  // namespace flowtest
