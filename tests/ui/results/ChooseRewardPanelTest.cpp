// The choose-reward panels and the reward popup: what each claim grants, when the coins are added and
// the claim reported, and the taps and video answers a player's thumb and the network can throw at them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/screens/ChooseRewardPanelView.h"
#include "engine/ui/Canvas.h"
#include "src/economy/MoneyReward.h"
#include "src/ui/results/ChooseRewardCurrencyPanel.h"
#include "src/ui/results/ChooseRewardSkinPanel.h"
#include "src/economy/ChestReward.h"
#include "src/ui/results/RewardPopUp.h"
#include "ui/results/ResultsFixture.h"

namespace ink::resultstest {
namespace {

// The caption is a format string, so a panel using this rule shows the whole part of the value on
// its video button: 3.0 reads "x3".
std::shared_ptr<ChooseRewardSettings> Rule(SpecialRewardType type, float value) {
    auto s = std::make_shared<ChooseRewardSettings>();
    s->specialRewardType = type;
    s->specialValue = value;
    s->specialText = "x{0}";
    s->isFormat = true;
    return s;
}

std::shared_ptr<MoneyReward> Coins(int amount) {
    return std::make_shared<MoneyReward>(CurrencyRewardInfo(CurrencyType::Coins, amount));
}

// Gives the panels a host object with a canvas and gathers their claim reports in order of
// arrival, true for a video claim and false for a plain one.
class PanelTest : public ResultsTest {
protected:
    PanelTest() {
        screens->GetUniversalScreen<UniversalScreen>()->Show();
        host = scene().CreateObject("Host");
        host->AddComponent<eng::Canvas>();
    }
    // Every panel built here reports into the same list, so a test that uses several panels, or
    // one panel twice, has to clear the list before it compares.
    ChooseRewardCurrencyPanel* Panel(std::shared_ptr<const ChooseRewardSettings> rule) {
        auto* panel = BuildChooseRewardCurrencyPanel(*host, "CoinsPanel", {}, std::move(rule), "NEXT");
        panel->OnRewardClaimed.Subscribe([this](bool isSpecial) { reports.push_back(isSpecial); });
        return panel;
    }
    static void Press(const eng::Ref<ClaimRewardButton>& claim) { claim->ClaimButton()->Click(); }

    eng::GameObject* host = nullptr;
    std::vector<bool> reports;
};

// All cases start from 25 coins: a multiplier of 3 makes 75, an addition of 10 makes 35, and
// OnlySpecial replaces the amount with its own 50. The plain claim pays the untouched 25 unless
// the rule is OnlySpecial, and even a claim that pays nothing is reported.
TEST_F(PanelTest, EachClaimGrantsWhatItsRuleSays) {
    struct Case {
        SpecialRewardType type;
        float value;
        bool video;
        // The change in the balance, not the balance itself, because the coins of earlier cases
        // stay in the same save.
        int granted;
    };
    const Case cases[] = {
        {SpecialRewardType::Multiplier, 3.0f, false, 25},
        {SpecialRewardType::Multiplier, 3.0f, true, 75},
        {SpecialRewardType::AdditionalValue, 10.0f, true, 35},
        {SpecialRewardType::OnlySpecial, 50.0f, false, 0},  // the plain button only declines
        {SpecialRewardType::OnlySpecial, 50.0f, true, 50},
        {SpecialRewardType::OnlySpecialWithConfirm, 50.0f, false, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)) + (c.video ? " video" : " plain"));
        reports.clear();
        ChooseRewardCurrencyPanel* panel = Panel(Rule(c.type, c.value));
        panel->Show(Coins(25));
        EXPECT_EQ(UiKit::LabelOf(*panel->specialClaim->ClaimButton())->text(),
                  "x" + std::to_string(static_cast<int>(c.value)));
        const int before = Balance(CurrencyType::Coins);
        if (c.video) {
            Press(panel->specialClaim);
            // The fixture holds the video until this call, so without it the claim would stay
            // pending and pay nothing.
            videos->Answer(true);
        } else {
            Press(panel->defaultClaim);
        }
        // Long enough for the coins to land, since the report is sent only after the last one.
        Seconds(3.0f);
        EXPECT_EQ(Balance(CurrencyType::Coins) - before, c.granted);
        // The video flag is also the expected report. Comparing the whole list proves that there
        // was exactly one.
        EXPECT_EQ(reports, std::vector<bool>{c.video});
        EXPECT_FALSE(panel->specialClaim->IsOffered());
        EXPECT_FALSE(panel->defaultClaim->IsOffered());
        // No popup surrounds this panel, so the interface is released by hand and a block cannot
        // carry over into the next case.
        screens->UnBlockUi();
    }

    // Without a plain button only the video is offered.
    ChooseRewardCurrencyPanel* videoOnly = Panel(Rule(SpecialRewardType::Multiplier, 2.0f));
    // Removed after the build but before Show, so Show itself has to cope with the missing button.
    videoOnly->defaultClaim = nullptr;
    videoOnly->Show(Coins(10));
    EXPECT_TRUE(videoOnly->specialClaim->IsOffered());
}

TEST_F(PanelTest, TheCoinsAreAddedWhenTheFirstLandsAndTheClaimIsReportedWhenTheLastHas) {
    ChooseRewardCurrencyPanel* panel = Panel(Rule(SpecialRewardType::Multiplier, 3.0f));
    panel->Show(Coins(40));
    EXPECT_EQ(UiKit::LabelOf(*panel->defaultClaim->ClaimButton())->text(), "NEXT");
    const int before = Balance(CurrencyType::Coins);
    Press(panel->defaultClaim);
    EXPECT_EQ(Balance(CurrencyType::Coins), before) << "nothing before the first coin lands";
    int frames = 0;
    // The cap is 300 frames, five seconds at 60 frames each. A payment that never comes then fails
    // the assertion below instead of hanging the test.
    while (Balance(CurrencyType::Coins) == before && frames < 300) {
        engine->Step(kFrame);
        ++frames;
    }
    // The loop stops at the first change, so this also proves that the full 40 arrives in one step
    // and not coin by coin.
    ASSERT_EQ(Balance(CurrencyType::Coins), before + 40);
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(reports.empty()) << "the other coins are still in the air";
    Seconds(3.0f);
    EXPECT_EQ(reports, std::vector<bool>{false});
    // Compared again after the last landing: the later coins are only for show and add nothing.
    EXPECT_EQ(Balance(CurrencyType::Coins), before + 40);

    // Nothing to grant: reported at once, nothing flies.
    reports.clear();
    // The same panel is shown a second time, so Show has to offer the claims again after the
    // earlier claim withdrew them.
    panel->Show(Coins(0));
    Press(panel->defaultClaim);
    // No frame has been stepped since the press, so the report must be sent within the click
    // itself.
    EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(PanelTest, RepeatedTapsAndAFailedVideoPayOnceAndLeaveNoButtonDead) {
    ChooseRewardCurrencyPanel* panel = Panel(Rule(SpecialRewardType::Multiplier, 3.0f));
    panel->Show(Coins(25));
    const int before = Balance(CurrencyType::Coins);

    // Two taps on the video in one frame ask for one video, and the plain button waits meanwhile.
    Press(panel->specialClaim);
    Press(panel->specialClaim);
    // If this tap were accepted, the plain 25 coins would be paid and the unchanged balance
    // expected below would not hold.
    Press(panel->defaultClaim);
    EXPECT_EQ(videos->asked, 1);
    EXPECT_TRUE(Blocked());
    videos->Answer(false);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(panel->specialClaim->IsOffered());
    EXPECT_TRUE(panel->defaultClaim->IsOffered());
    // Coins set flying by one of the ignored taps would have landed by now, so the balance check
    // can see them.
    Seconds(3.0f);
    EXPECT_EQ(Balance(CurrencyType::Coins), before);
    EXPECT_TRUE(reports.empty());

    // Offered again after the failure, and a double tap on the plain claim pays once.
    Press(panel->defaultClaim);
    Press(panel->defaultClaim);
    // A video tap after the plain claim must be ignored too: the count of videos asked for stays
    // at 1, the one from the first half.
    Press(panel->specialClaim);
    Seconds(3.0f);
    EXPECT_EQ(Balance(CurrencyType::Coins), before + 25);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(videos->asked, 1);
}

// One panel serves three skins and picks its rule by their progress: at 100 the full rule applies,
// at 60 the ordinary one.
TEST_F(PanelTest, AFullSkinIsUnlockedByTheVideoOrGivenUpByThePlainClaim) {
    // A stand-in progress skin: the panel reaches it only through the reward interface.
    struct Progress : MoneyReward {
        RewardType GetRewardType() const override { return RewardType::Skin; }
        // The overload with a value adds progress and the one without marks the unlock, so the
        // test can tell which of the two the panel called.
        void Collect(int value) override { SetAmount(Amount() + value); }
        void Collect() override { unlocked = true; }
        bool unlocked = false;
    };
    auto* skin = host->AddComponent<ChooseRewardSkinPanel>();
    skin->rewardSettings = Rule(SpecialRewardType::OnlySpecial, 20.0f);
    // Full, the plain claim confirms giving the skin up.
    skin->fullCompleteRewardSettings = Rule(SpecialRewardType::OnlySpecialWithConfirm, 100.0f);
    // This panel is put together by hand, so both claims are created here and assigned before the
    // first Show.
    for (const char* name : {"Special", "Plain"}) {
        eng::GameObject* object = scene().CreateObject(name, &host->transform());
        object->AddComponent<eng::Button>();
        auto* claim = object->AddComponent<ClaimRewardButton>();
        (std::string(name) == "Special" ? skin->specialClaim : skin->defaultClaim) = claim;
    }
    skin->OnRewardClaimed.Subscribe([this](bool isSpecial) { reports.push_back(isSpecial); });

    auto full = std::make_shared<Progress>();
    full->SetAmount(100);
    skin->Show(full);
    EXPECT_EQ(skin->CurrentRewardSettings(), skin->fullCompleteRewardSettings);
    Press(skin->specialClaim);
    videos->Answer(true);
    // Skins have no flight to wait for: the unlock is done by the time the video's answer returns.
    EXPECT_TRUE(full->unlocked);

    auto givenUp = std::make_shared<Progress>();
    givenUp->SetAmount(100);
    skin->Show(givenUp);
    Press(skin->defaultClaim);
    // Giving the skin up takes its progress from 100 back to 0 and leaves it locked.
    EXPECT_EQ(givenUp->Amount(), 0);
    EXPECT_FALSE(givenUp->unlocked);

    auto filling = std::make_shared<Progress>();
    filling->SetAmount(60);
    skin->Show(filling);
    Press(skin->specialClaim);
    videos->Answer(true);
    // Not full, so the ordinary rule applies and the video adds its 20 to the 60 already there.
    EXPECT_EQ(filling->Amount(), 80);
    // One report for each of the three claims, in order: video, plain, video.
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
}

class RewardPopUpTest : public PanelTest {
protected:
    RewardPopUp* Show(std::shared_ptr<Reward> reward, RewardPlaces place) {
        auto* popup = screens->ShowPopup<RewardPopUp>(std::make_shared<RewardPopupShowInfo>(reward, place));
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Compares addresses only and never reads the popup, so it can be asked after the popup has
    // closed.
    bool Shown(RewardPopUp* popup) const {
        const auto& shown = screens->showedPopups;
        return std::any_of(shown.begin(), shown.end(), [&](const auto& p) { return p.Get() == popup; });
    }
};

TEST_F(RewardPopUpTest, APlainClaimPaysThenClosesThePopupAndTellsItsListeners) {
    RewardPopUp* popup = Show(Coins(25), RewardPlaces::LevelUp);
    ASSERT_TRUE(popup && popup->CurrentPanel());
    int hides = 0;
    popup->OnHided.Subscribe([&] { ++hides; });
    EXPECT_EQ(popup->headerText->text(), "LEVEL UP!");
    EXPECT_EQ(popup->rewardTexts.front()->text(), "25");
    auto* panel = dynamic_cast<ChooseRewardCurrencyPanel*>(popup->CurrentPanel());
    ASSERT_NE(panel, nullptr);
    // The popup holds a panel for each listed reward type, and only those matching the current
    // reward may be active.
    for (const RewardPanelInfo& info : popup->rewardPanelInfos)
        EXPECT_EQ(info.ChooseRewardPanel->gameObject().activeSelf(), info.RewardType == RewardType::Currency);

    const int before = Balance(CurrencyType::Coins);
    Press(panel->defaultClaim);
    EXPECT_TRUE(Shown(popup)) << "open while the coins fly";
    Seconds(3.0f);
    EXPECT_EQ(Balance(CurrencyType::Coins), before + 25);
    EXPECT_FALSE(Shown(popup));
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(hides, 1);

    // Shown again for a chest's content: the other header, a fresh offer.
    popup = Show(Coins(10), RewardPlaces::Reward);
    EXPECT_EQ(popup->headerText->text(), "REWARD!");
    // The panel pointer is the one from the first showing: the popup reuses its panel, and the
    // claim spent there must be on offer again.
    EXPECT_TRUE(panel->defaultClaim->IsOffered());
}

TEST_F(RewardPopUpTest, AChestOpensIntoItsContentWhichIsThenClaimedLikeAnyReward) {
    auto chest = std::make_shared<ChestReward>();
    chest->rewardsList = {Coins(40)};
    RewardPopUp* popup = Show(chest, RewardPlaces::LevelUp);
    ASSERT_TRUE(popup && popup->CurrentPanel());
    EXPECT_EQ(popup->rewardTexts.front()->text(), "CHEST");
    const int before = Balance(CurrencyType::Coins);
    // Claiming a chest opens it instead of paying: the popup is shown again with the 40 coins
    // inside as its reward.
    Press(popup->CurrentPanel()->defaultClaim);
    Seconds(0.5f);
    ASSERT_TRUE(Shown(popup)) << "the popup comes back with the chest's content";
    EXPECT_EQ(popup->rewardTexts.front()->text(), "40");
    EXPECT_EQ(Balance(CurrencyType::Coins), before) << "opening pays nothing by itself";
    // The panel is asked for anew, because the content is a different type of reward from the
    // chest and may use another panel.
    Press(popup->CurrentPanel()->defaultClaim);
    Seconds(3.0f);
    EXPECT_EQ(Balance(CurrencyType::Coins), before + 40);
    EXPECT_FALSE(Shown(popup));
    EXPECT_FALSE(Blocked());
}

TEST_F(RewardPopUpTest, AVideoAnsweredAfterThePopupClosedDoesNothing) {
    RewardPopUp* popup = Show(Coins(25), RewardPlaces::Reward);
    auto* panel = popup->CurrentPanel();
    const int before = Balance(CurrencyType::Coins);
    Press(panel->specialClaim);
    // Closing with the video still pending has to lift the block as well, or the player would be
    // left with a dead screen.
    popup->ClosePopup();
    EXPECT_FALSE(Blocked());
    // The fixture still holds the callback, so this runs it against a popup that has already
    // closed.
    videos->Answer(true);
    Seconds(3.0f);
    EXPECT_EQ(Balance(CurrencyType::Coins), before);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(Shown(popup));
}

TEST_F(RewardPopUpTest, APopupWithoutARewardSaysSoAndClosesItself) {
    test::LogCatcher log;
    // A default show info carries no reward. The popup is still returned, and then has to close
    // without any claim being pressed.
    auto* popup = screens->ShowPopup<RewardPopUp>(std::make_shared<RewardPopupShowInfo>());
    ASSERT_NE(popup, nullptr);
    Seconds(0.1f);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(log.Count("RewardPopUp was shown without a reward"), 1);
}

}  // namespace
}  // namespace ink::resultstest
