/*
 * Exercises the advertisement manager against a dummy adapter, a scripted one whose behaviour each
 * test sets, and the local ad network. A request passes from the manager to the adapter and comes
 * back through a callback; the tests check both the answer the caller gets and the events that
 * reach analytics.jsonl. They step the engine to just before and just after the lock, retry and
 * timeout limits. The last tests cover the network's environment settings and the full-screen ad.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "content/screens/AdPopupScreen.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Reachability.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "src/game/StatisticsManager.h"
#include "src/services/AdPopup.h"
#include "src/services/AdvertisementManager.h"
#include "src/services/LocalAdvertisement.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

// An adapter that does what the test tells it, answering in one of a few ways.
class ScriptedAdapter : public AdvertisementImplemantationBase {
public:
    // Never drops the callback, as a silent network would. Twice answers true and then false, so a
    // test can tell which of the two answers counted.
    enum class Answer { True, False, Never, Twice };

    bool videoReady = true;
    bool interstitialReady = true;
    Answer answer = Answer::True;
    int videoLoads = 0, interstitialLoads = 0, shows = 0;
    std::vector<bool> pauses;

    bool IsVideoReady() const override { return videoReady; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsBannerReady() const override { return true; }
    // Calls back before returning, so the manager can finish its start-up inside MakeManager
    // without a frame passing.
    void Initialize(std::function<void()> callback) override { callback(); }
    void ShowVideo(ShowCallback callback) override { Show(std::move(callback)); }
    void ShowInterstitial(ShowCallback callback) override { Show(std::move(callback)); }
    void ShowBanner() override {}
    void HideBanner() override {}
    // Counts the call but leaves videoReady alone, so a load completes only when the test itself
    // sets the flag.
    void LoadVideo() override { ++videoLoads; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void LoadBanner() override {}
    void OnApplicationPause(bool isPaused) override { pauses.push_back(isPaused); }

private:
    // Serves both formats, so shows counts rewarded videos and interstitials together. The
    // callback runs before Show returns, so the manager gets its answer while still inside the
    // request.
    void Show(ShowCallback callback) {
        ++shows;
        switch (answer) {
            case Answer::True:
                callback(true);
                break;
            case Answer::False:
                callback(false);
                break;
            case Answer::Never:
                break;
            case Answer::Twice:
                callback(true);
                callback(false);
                break;
        }
    }
};

// Sends saves and analytics to a temporary folder. Reachability, Analytics and SaveFiles keep
// process-wide state, so the destructor resets them, and its body runs before dir_ is destroyed.
class AdvertisementTest : public test::EngineTest {
protected:
    AdvertisementTest() { eng::SaveFiles::SetFolder(dir_.path()); }
    ~AdvertisementTest() override {
        eng::Reachability::SetOffline(false);
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
    }

    // The adapter has to be in place before Initialize, which starts the preloading. With a null
    // adapter the manager falls back on the dummy. The tests' steps of 31 and 11 seconds are
    // chosen to outlast the 30 second lock and the 10 second answer timeout set here.
    template <typename M = AdvertisementManager>
    M* MakeManager(std::unique_ptr<AdvertisementImplemantationBase> adapter) {
        auto* manager = scene().CreateObject("Ads")->AddComponent<M>();
        manager->timeBetweenAds = 30.0f;
        manager->answerTimeout = 10.0f;
        if (adapter) manager->SetAdvertisement(std::move(adapter));
        manager->Initialize();
        return manager;
    }
    // The cast is unchecked, so this is valid only for a manager that was given a ScriptedAdapter.
    // The manager keeps ownership.
    ScriptedAdapter* Scripted(AdvertisementManager* manager) {
        return static_cast<ScriptedAdapter*>(manager->CurrentAdvertisement());
    }
    // The ad events written so far, as {event, params}.
    std::vector<nlohmann::json> Events() {
        // Flushed events are written at the end of a frame, so one has to pass before the file is
        // read.
        Frames(1);
        std::vector<nlohmann::json> events;
        std::ifstream in(dir_.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            // Leaves out the time stamp, so that events can be compared whole with the ones Event
            // builds.
            events.push_back({{"event", j["event"]}, {"params", j["params"]}});
        }
        return events;
    }
    static nlohmann::json Event(const char* name, const char* type, const char* result, bool connection) {
        return {{"event", name},
                {"params",
                 {{"ad_type", type}, {"placement", ""}, {"result", result}, {"connection", connection}}}};
    }

    test::TempDir dir_;
};

TEST_F(AdvertisementTest, DummyAdapterPaysAtOnceReportsAndLocks) {
    auto* ads = MakeManager(nullptr);
    ASSERT_NE(dynamic_cast<DummyAdvertisement*>(ads->CurrentAdvertisement()), nullptr);
    std::vector<bool> answers;
    ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
    EXPECT_EQ(answers, std::vector<bool>{true});  // synchronously
    // A rewarded video starts the lock too, although the lock does not hold rewarded videos back.
    EXPECT_FALSE(ads->CanShowAd());
    EXPECT_EQ(Events(),
              (std::vector<nlohmann::json>{Event("video_ads_available", "Rewarded", "success", true),
                                           Event("video_ads_started", "Rewarded", "start", true),
                                           Event("video_ads_watch", "Rewarded", "watched", true)}));
}

TEST_F(AdvertisementTest, WithoutInternetARewardedVideoAnswersFalseAndShowsNothing) {
    auto* ads = MakeManager(std::make_unique<ScriptedAdapter>());
    eng::Reachability::SetOffline(true);
    std::vector<bool> answers;
    ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Scripted(ads)->shows, 0);
    // The result tells whether an ad was loaded, and the connection is reported apart from it. A
    // ready ad without internet therefore gives success with connection false, and no started
    // event follows.
    EXPECT_EQ(Events(),
              std::vector<nlohmann::json>{Event("video_ads_available", "Rewarded", "success", false)});
}

TEST_F(AdvertisementTest, NothingLoadedAnswersFalseAndRetriesEveryFiveSecondsUntilReady) {
    auto adapter = std::make_unique<ScriptedAdapter>();
    adapter->videoReady = false;
    auto* ads = MakeManager(std::move(adapter));
    ScriptedAdapter* net = Scripted(ads);
    EXPECT_EQ(net->videoLoads, 1);  // preloading starts with the manager
    std::vector<bool> answers;
    ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The request triggers a load at once. The next is due 5 seconds later, so 4.9 seconds add
    // none and 5.1 seconds bring the third.
    EXPECT_EQ(net->videoLoads, 2);
    engine.StepSeconds(4.9f);
    EXPECT_EQ(net->videoLoads, 2);
    engine.StepSeconds(0.2f);
    EXPECT_EQ(net->videoLoads, 3);
    net->videoReady = true;
    // Four more retries would fit into 20 seconds; none comes, because the adapter now reports
    // ready.
    engine.StepSeconds(20.0f);
    EXPECT_EQ(net->videoLoads, 3);
    EXPECT_EQ(Events(),
              std::vector<nlohmann::json>{Event("video_ads_available", "Rewarded", "not_available", true)});
}

TEST_F(AdvertisementTest, TheLockerHoldsInterstitialsBackButNotRewardedVideos) {
    auto* ads = MakeManager(std::make_unique<ScriptedAdapter>());
    ScriptedAdapter* net = Scripted(ads);
    ads->ShowInterstitial("");
    ads->ShowInterstitial("");  // within timeBetweenAds: reported, not shown
    EXPECT_EQ(net->shows, 1);
    bool paid = false;
    ads->ShowVideo([&](bool r) { paid = r; }, "");
    EXPECT_TRUE(paid);
    EXPECT_EQ(net->shows, 2);
    engine.StepSeconds(31.0f);
    EXPECT_TRUE(ads->CanShowAd());
    ads->ShowInterstitial("");
    EXPECT_EQ(net->shows, 3);

    const auto events = Events();
    ASSERT_GE(events.size(), 5u);
    // Events 0 to 2 are the available, started and watch of the first interstitial. The second was
    // held back, yet its result is still success, since that speaks of loading and not of the
    // lock.
    EXPECT_EQ(events[3], Event("video_ads_available", "Interstitial", "success", true));
    EXPECT_EQ(events[4]["event"], "video_ads_available");  // the held-back one: nothing after it
    EXPECT_EQ(events[5]["params"]["ad_type"], "Rewarded");
}

TEST_F(AdvertisementTest, InterstitialsWaitUntilMoreWinsThanTheThreshold) {
    struct Case {
        int wins;
        int shows;
    };
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.wins);
        StatisticsManager::Instance().SetPlayerWinsCount(c.wins);
        auto* ads = MakeManager<LocalAdvertisementManager>(std::make_unique<ScriptedAdapter>());
        ads->completedLevelsBeforeAds = 2;
        // Both the queue and the file are cleared, so that the count below covers this round
        // alone.
        eng::Analytics::ResetForTests();
        std::filesystem::remove(dir_.path() / "analytics.jsonl");
        ads->ShowInterstitial("");
        EXPECT_EQ(Scripted(ads)->shows, c.shows);
        EXPECT_EQ(Events().size(), c.shows ? 3u : 0u);  // not even the request is reported
    }
}

TEST_F(AdvertisementTest, EveryRewardedRequestGetsExactlyOneAnswer) {
    struct Case {
        ScriptedAdapter::Answer answer;
        bool expected;
        const char* watch;
    };
    using A = ScriptedAdapter::Answer;
    // For Twice the first answer, true, stands and the second is only logged. For Never the
    // manager itself answers false after 10 seconds and reports the ad as canceled.
    for (const Case c : {Case{A::True, true, "watched"}, Case{A::False, false, "canceled"},
                         Case{A::Twice, true, "watched"}, Case{A::Never, false, "canceled"}}) {
        SCOPED_TRACE(c.watch);
        test::LogCatcher log;
        auto adapter = std::make_unique<ScriptedAdapter>();
        adapter->answer = c.answer;
        auto* ads = MakeManager(std::move(adapter));
        eng::Analytics::ResetForTests();
        std::filesystem::remove(dir_.path() / "analytics.jsonl");
        std::vector<bool> answers;
        ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
        engine.StepSeconds(11.0f);  // past the answer timeout
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        EXPECT_FALSE(ads->IsShowing());
        const auto events = Events();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[2], Event("video_ads_watch", "Rewarded", c.watch, true));
        EXPECT_EQ(log.Count("answered a Rewarded ad again"), c.answer == A::Twice ? 1 : 0);
    }
}

TEST_F(AdvertisementTest, ASilentAdapterDoesNotHoldTheNextAdBackForever) {
    auto adapter = std::make_unique<ScriptedAdapter>();
    adapter->answer = ScriptedAdapter::Answer::Never;
    auto* ads = MakeManager(std::move(adapter));
    int answers = 0;
    ads->ShowVideo([&](bool) { ++answers; }, "");
    // A second request while the first is on its way is answered false at once.
    bool second = true;
    ads->ShowVideo([&](bool r) { second = r; }, "");
    EXPECT_FALSE(second);
    EXPECT_EQ(Scripted(ads)->shows, 1);
    // The timeout settles the first request and frees the manager to show again; without that the
    // third request would be refused like the second.
    engine.StepSeconds(11.0f);
    EXPECT_EQ(answers, 1);
    Scripted(ads)->answer = ScriptedAdapter::Answer::True;
    bool third = false;
    ads->ShowVideo([&](bool r) { third = r; }, "");
    EXPECT_TRUE(third);
}

TEST_F(AdvertisementTest, PauseReachesTheAdapter) {
    auto* ads = MakeManager(std::make_unique<ScriptedAdapter>());
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(Scripted(ads)->pauses, (std::vector<bool>{true, false}));
}

// The local network behind the facade, headless: answers come later, on frame ends.
class LocalNetworkTest : public AdvertisementTest {
protected:
    // At a fill rate of 1 chance plays no part in these tests. The 5 second ad is shorter than the
    // 10 second answer timeout, so a normal showing ends before the manager gives up on it.
    AdvertisementManager* MakeLocal(eng::AdFailure failure, float fillRate = 1.0f) {
        eng::AdNetworkSettings settings;
        settings.fillRate = fillRate;
        settings.loadDelay = 1.0f;
        settings.adLength = 5.0f;
        settings.failure = failure;
        return MakeManager(std::make_unique<LocalAdvertisement>(settings));
    }
};

TEST_F(LocalNetworkTest, ALoadIsReadyAfterTheLoadDelay) {
    auto* ads = MakeLocal(eng::AdFailure::None);
    EXPECT_FALSE(ads->CurrentAdvertisement()->IsVideoReady());
    engine.StepSeconds(0.9f);
    EXPECT_FALSE(ads->CurrentAdvertisement()->IsVideoReady());
    engine.StepSeconds(0.2f);
    EXPECT_TRUE(ads->CurrentAdvertisement()->IsVideoReady());
}

TEST_F(LocalNetworkTest, LoadsFillAtTheFillRate) {
    // A network of its own, ticked by hand, so the game's preloading stays out of the count.
    struct Case {
        float fillRate;
        eng::AdFailure failure;
        int minFills, maxFills;
    };
    // At a rate of 0.5, 200 loads give 100 fills on average with a standard deviation of about 7.
    // The range of 70 to 130 leaves more than four deviations each way, so a chance failure is
    // very unlikely. The other rows must match exactly, and a Load failure overrides a full rate.
    for (const Case c :
         {Case{0.0f, eng::AdFailure::None, 0, 0}, Case{0.5f, eng::AdFailure::None, 70, 130},
          Case{1.0f, eng::AdFailure::None, 200, 200}, Case{1.0f, eng::AdFailure::Load, 0, 0}}) {
        SCOPED_TRACE(c.fillRate);
        eng::AdNetwork network;
        eng::AdNetworkSettings settings;
        settings.fillRate = c.fillRate;
        settings.loadDelay = 0.0f;
        settings.failure = c.failure;
        network.Configure(settings);
        int fills = 0;
        for (int i = 0; i < 200; ++i) {
            network.Load(eng::AdNetwork::Kind::Interstitial);
            // Lets the frames an answer needs go by before EndFrame, where this network can
            // deliver it.
            Frames(eng::AdNetwork::kAnswerFrames);
            network.EndFrame();
            if (network.IsReady(eng::AdNetwork::Kind::Interstitial)) {
                ++fills;
                // Showing uses up the ad. Left in place, it would still be ready in the next round
                // and be counted as a second fill.
                network.Show(eng::AdNetwork::Kind::Interstitial, [](bool) {});
            }
        }
        EXPECT_GE(fills, c.minFills);
        EXPECT_LE(fills, c.maxFills);
    }
}

TEST_F(LocalNetworkTest, AHeadlessVideoPaysAfterItsLengthAndEveryFailureAnswersOnce) {
    struct Case {
        eng::AdFailure failure;
        bool expected;
    };
    for (const Case c : {Case{eng::AdFailure::None, true}, Case{eng::AdFailure::Show, false},
                         Case{eng::AdFailure::Silent, false}, Case{eng::AdFailure::Twice, true}}) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        auto* ads = MakeLocal(c.failure);
        engine.StepSeconds(1.2f);
        ASSERT_TRUE(ads->CurrentAdvertisement()->IsVideoReady());
        std::vector<bool> answers;
        ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
        EXPECT_TRUE(answers.empty());  // never synchronously
        if (c.failure == eng::AdFailure::None) {
            engine.StepSeconds(4.8f);
            EXPECT_TRUE(answers.empty());  // not before the ad has played
        }
        // Twelve seconds cover both ways to an end: the rest of the ad, and the 10 second timeout
        // that turns Silent into false.
        engine.StepSeconds(12.0f);
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        // Managers of earlier rounds stay in the scene, so each is switched off before the next is
        // made.
        ads->gameObject().SetActive(false);
    }
}

TEST_F(LocalNetworkTest, OfflineEveryRequestFails) {
    // Set before the manager exists, so that preloading fails as well. The 12 seconds outlast the
    // load delay and leave room for retries.
    eng::Reachability::SetOffline(true);
    auto* ads = MakeLocal(eng::AdFailure::None);
    engine.StepSeconds(12.0f);
    EXPECT_FALSE(ads->CurrentAdvertisement()->IsVideoReady());
    std::vector<bool> answers;
    ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST(AdNetworkSettingsTest, EnvironmentOverridesAreCheckedOneByOne) {
    test::LogCatcher log;
    setenv("INKBRAWL_AD_FILL_RATE", "0.25", 1);
    setenv("INKBRAWL_AD_LOAD_DELAY", "soon", 1);
    setenv("INKBRAWL_AD_LENGTH", "-3", 1);
    setenv("INKBRAWL_AD_FAIL", "twice", 1);
    eng::AdNetworkSettings s;
    // Each variable is judged alone: 0.25 is taken, while "soon" is no number and -3 is negative,
    // so those two keep their defaults and are logged.
    s.ApplyEnvironment();
    EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(s.loadDelay, eng::AdNetworkSettings{}.loadDelay);
    EXPECT_FLOAT_EQ(s.adLength, eng::AdNetworkSettings{}.adLength);
    EXPECT_EQ(s.failure, eng::AdFailure::Twice);
    EXPECT_EQ(log.Count("INKBRAWL_AD_LOAD_DELAY='soon'"), 1);
    EXPECT_EQ(log.Count("INKBRAWL_AD_LENGTH='-3'"), 1);
    setenv("INKBRAWL_AD_FAIL", "sometimes", 1);
    s.ApplyEnvironment();
    // An unknown name keeps the value already held, here Twice from the first call, and does not
    // fall back to the default.
    EXPECT_EQ(s.failure, eng::AdFailure::Twice);
    EXPECT_EQ(log.Count("INKBRAWL_AD_FAIL='sometimes'"), 1);
    // Environment variables belong to the whole process, so they are removed before later tests
    // can read them.
    for (const char* name :
         {"INKBRAWL_AD_FILL_RATE", "INKBRAWL_AD_LOAD_DELAY", "INKBRAWL_AD_LENGTH", "INKBRAWL_AD_FAIL"})
        unsetenv(name);
}

// The full-screen ad: the close button comes with the countdown's end, and only then does it pay.
TEST_F(AdvertisementTest, TheAdScreenPaysOnlyWhenWatchedToTheEnd) {
    RegisterAdPopupScreen();
    for (const bool watchToEnd : {true, false}) {
        SCOPED_TRACE(watchToEnd);
        eng::GameObject* root = eng::Resources::Instantiate("Screens/AdPopup");
        ASSERT_NE(root, nullptr);
        auto* popup = root->GetComponent<AdPopup>();
        std::vector<bool> answers;
        popup->Play(5.0f, [&](bool r) { answers.push_back(r); });
        eng::Button* close = popup->closeButton.Get();
        ASSERT_NE(close, nullptr);
        engine.StepSeconds(4.5f);
        EXPECT_FALSE(close->gameObject().activeSelf());
        if (watchToEnd) {
            // 4.5 + 1 = 5.5 seconds, past the 5 second countdown. In the other round the ad is
            // left at 4.5 seconds and has to answer false.
            engine.StepSeconds(1.0f);
            EXPECT_TRUE(close->gameObject().activeSelf());
        }
        popup->Hide(nullptr);
        // A second Hide must not answer again, or answers would hold two entries.
        popup->Hide(nullptr);
        EXPECT_EQ(answers, std::vector<bool>{watchToEnd});
    }
}

}  // namespace
}  // namespace ink
