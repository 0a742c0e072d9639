// The rate prompt (the store page opens once unless forced, only for an https link, and the settings
// screen's rate button always forces it), the wins-in-a-row count, and the social and attribution
// starters (one per run, never a second start).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/ScreensManagerPrefab.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/SocialSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/GameTestFixture.h"
#include "src/game/GameManager.h"
#include "src/game/StatisticsManager.h"
#include "src/services/AttributionAnalytics.h"
#include "src/services/RateManager.h"
#include "src/services/SocialAnalytics.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/SettingsScreen.h"

namespace ink {
namespace {

class RateTest : public gametest::GameTest {
protected:
    RateTest() { Recorder(); }
    // Replaces the opener with one that notes the link and reports success, so no browser starts.
    // It is a method of its own because it has to be installed again after Restart().
    void Recorder() {
        eng::UrlOpener::SetOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    RateManager& rate() { return *RateManager::Instance(); }
    std::vector<std::string> opened;
};

TEST_F(RateTest, TheStorePageOpensOnceUnlessForcedAndOnlyForAnHttpsLink) {
    struct Case {
        const char* what;
        bool ratedBefore;
        bool force;
        std::string link;
        // Whether the page opens and whether the game counts as rated afterwards are separate: a
        // refused link must leave the game unrated, so that the player can still be asked.
        bool opens;
        bool ratedAfter;
    };
    const std::string store = "https://play.google.com/store/apps/details?id=com.inkbrawl.game";
    const Case cases[] = {
        {"first time", false, false, store, true, true},
        {"rated before", true, false, store, false, true},
        {"rated before, forced", true, true, store, true, true},
        {"plain http", false, true, "http://example.org/rate", false, false},
        {"a local file", false, true, "file:///etc/passwd", false, false},
        {"a script", false, true, "javascript:alert(1)", false, false},
        {"a second argument", false, true, "https://example.org/rate --new-window", false, false},
        {"no link", false, true, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCatcher log;
        opened.clear();
        // The rated flag outlives a case, as the recorded links would, so both are set anew each
        // time.
        StatisticsManager::Instance().SetIsGameRated(c.ratedBefore);
        rate().androidRateLink = c.link;
        EXPECT_EQ(rate().TryRateApp(c.force), c.opens);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        EXPECT_EQ(StatisticsManager::Instance().IsGameRated(), c.ratedAfter);
        // Two reasons keep the page closed. A game already rated is skipped before its link
        // matters, while a refused link must be logged once.
        if (!c.opens && !c.ratedBefore) {
            EXPECT_EQ(log.Count("only https links"), 1);
        }
    }
    // The authored link is an https store page.
    EXPECT_TRUE(eng::UrlOpener::IsAcceptableLink(rate().AppLink()) || rate().AppLink().empty());
}

TEST_F(RateTest, TheRateButtonAlwaysOpensTheStorePage) {
    RegisterScreensManagerPrefab();
    // For a rated game an unforced request opens nothing, so the two pages opened below show that
    // the button forces it.
    StatisticsManager::Instance().SetIsGameRated(true);
    auto* settings = ScreensManager::Instance()->ShowPopup<SettingsScreen>();
    Frames(20);
    ASSERT_TRUE(settings && settings->rateButton);
    settings->rateButton->Click();
    settings->rateButton->Click();
    // An assert rather than an expect, because the next line reads the first element.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], rate().AppLink());
    // Hidden, the button no longer listens.
    ScreensManager::Instance()->HidePopup<SettingsScreen>();
    Frames(20);
    settings->rateButton->Click();
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(RateTest, WinsInARowAreCountedUntilTheSecondWhileUnrated) {
    // Called only to have the manager exist; the frame after it lets the manager start before the
    // events come.
    rate();
    Frames(1);
    std::vector<int> counts;
    for (bool win : {true, false, true, true, true, false}) {
        GameManager::GameOverEvent().Invoke(GameOverData{win});
        counts.push_back(rate().winCountInRow);
    }
    // After the second win in a row it stops listening.
    EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 2, 2, 2}));
    EXPECT_TRUE(opened.empty()) << "counting opens nothing";
}

TEST_F(RateTest, ARatedGameDoesNotCount) {
    // Set before the manager is first used, so it finds the game already rated when it starts.
    StatisticsManager::Instance().SetIsGameRated(true);
    rate();
    Frames(1);
    GameManager::GameOverEvent().Invoke(GameOverData{true});
    EXPECT_EQ(rate().winCountInRow, 0);
}

TEST_F(RateTest, TheSocialAndAttributionStartersRunOncePerRun) {
    // The second round expects the same counts of 1, so it also shows that Restart() clears the
    // starters' state.
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE(restart);
        auto* social = scene().CreateObject("SocialAnalytics")->AddComponent<SocialAnalytics>();
        auto* attribution =
            scene().CreateObject("AttributionAnalytics")->AddComponent<AttributionAnalytics>();
        Frames(2);
        // A second pair, as in a newly loaded scene: destroyed, starting nothing.
        eng::Ref<eng::GameObject> second = scene().CreateObject("SocialAnalytics2");
        second->AddComponent<SocialAnalytics>();
        eng::Ref<eng::GameObject> third = scene().CreateObject("AttributionAnalytics2");
        third->AddComponent<AttributionAnalytics>();
        Frames(2);
        EXPECT_FALSE(second);
        EXPECT_FALSE(third);
        EXPECT_FALSE(social->gameObject().destroyed());
        EXPECT_FALSE(attribution->gameObject().destroyed());
        EXPECT_EQ(eng::SocialSdk::initCount(), 1);
        EXPECT_EQ(eng::SocialSdk::activationCount(), 1);
        EXPECT_EQ(eng::AttributionSdk::initCount(), 1);
        EXPECT_EQ(eng::AttributionSdk::appId(), "com.inkbrawl.game");
        // The name of the first object, which shows that the second pair did not register itself
        // in its place.
        EXPECT_EQ(eng::AttributionSdk::callbackObject(), "AttributionAnalytics");
        Restart();  // a new run starts them again
        Recorder();
    }
}

TEST_F(RateTest, AFailedSocialStartIsLoggedAndSendsNoActivation) {
    test::LogCatcher log;
    // Must come before the component is added, since the component starts the SDK during the
    // frames that follow.
    eng::SocialSdk::FailNextInitForTests();
    scene().CreateObject("SocialAnalytics")->AddComponent<SocialAnalytics>();
    Frames(2);
    // The activation depends on a successful start, so a failed one leaves the count at 0.
    EXPECT_EQ(eng::SocialSdk::activationCount(), 0);
    EXPECT_EQ(log.Count("Failed to initialize the social SDK"), 1);
}

}  // namespace
}  // namespace ink
