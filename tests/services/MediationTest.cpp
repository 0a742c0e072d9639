// The mediation adapter: each sequence of SDK events (delivered from another thread) gives at most
// one answer per shown ad; the start-up with the key, the listener and the banner; events after the
// adapter is gone; and the whole ad funnel over the local network's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/LocalMediationSdk.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Reachability.h"
#include "engine/save/SaveFiles.h"
#include "engine/scene/Scene.h"
#include "src/game/StatisticsManager.h"
#include "src/services/MediationAdvertisement.h"
#include "support/TestEngine.h"

namespace ink {
namespace {

using E = eng::MediationEvent;

// An SDK whose events the test fires from a thread of its own.
class ThreadedSdk : public eng::MediationSdk {
public:
    std::string key;
    bool listenerBeforeInit = false, initialised = false, debugger = false;
    std::string bannerUnit;
    int rewardedShows = 0, interstitialShows = 0;
    // Both ready queries return this, so with the default a show goes through without any load.
    bool ready = true;

    void SetSdkKey(const std::string& k) override { key = k; }
    void SetListener(Listener l) override { listener = std::move(l); }
    void InitializeSdk() override {
        initialised = true;
        // Remembers whether the listener was there at this moment; one set later would miss events
        // sent during the start.
        listenerBeforeInit = static_cast<bool>(listener);
    }
    bool IsInterstitialReady(const std::string&) const override { return ready; }
    bool IsRewardedAdReady(const std::string&) const override { return ready; }
    void LoadInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    void ShowInterstitial(const std::string&) override { ++interstitialShows; }
    void ShowRewardedAd(const std::string&) override { ++rewardedShows; }
    // The name stays empty when no banner is created, which is how a test tells that none was
    // asked for.
    void CreateBanner(const std::string& unit, eng::BannerPosition) override { bannerUnit = unit; }
    void SetBannerBackgroundColor(const std::string&, eng::Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void ShowMediationDebugger() override { debugger = true; }

    // Delivers the events in order from another thread and joins it, so the listener has had them
    // all when this returns. Whatever the adapter posted to the main thread still waits for a
    // frame.
    void Fire(std::vector<E> events) {
        std::thread([this, events] {
            for (E e : events) listener(e, "unit");
        }).join();
    }

    // Public so that a test can copy it and call it after the adapter, and this object with it, is
    // gone.
    Listener listener;
};

class MediationTest : public test::EngineTest {
protected:
    MediationTest() { eng::SaveFiles::SetFolder(dir_.path()); }
    // Offline mode, analytics and the save folder are global state, so they are put back for the
    // next test.
    ~MediationTest() override {
        eng::Reachability::SetOffline(false);
        eng::Analytics::ResetForTests();
        eng::SaveFiles::ResetForTests();
    }

    // The adapter owns the SDK. The raw pointer sdk is taken before the move, is valid only while
    // that adapter lives, and points to the newest SDK after a second call.
    std::unique_ptr<MediationAdvertisement> MakeAdapter(MediationSettings settings = {}) {
        auto owned = std::make_unique<ThreadedSdk>();
        sdk = owned.get();
        auto adapter = std::make_unique<MediationAdvertisement>(std::move(owned), std::move(settings));
        adapter->Initialize([this] { ++initialisations; });
        return adapter;
    }
    // Frames, with a little real time for another thread's deliveries, until done or 5 real seconds.
    void PumpUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        // Stops at whichever comes first: the condition, the number of frames or 5 seconds on the
        // steady clock. It reports no timeout, so callers check the result themselves.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int i = 0; i < maxFrames && !done() && std::chrono::steady_clock::now() < give_up; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    test::TempDir dir_;
    ThreadedSdk* sdk = nullptr;
    int initialisations = 0;
};

TEST_F(MediationTest, EachEventSequenceGivesAtMostOneAnswer) {
    struct Case {
        const char* what;
        bool rewarded;
        std::vector<E> events;
        // The exact list of answers expected: {} means that the callback is not called at all,
        // {false} that it is called once without a reward.
        std::vector<bool> answers;
    };
    const Case cases[] = {
        {"reward then close",
         true,
         {E::RewardedDisplayed, E::RewardedReceivedReward, E::RewardedHidden},
         {true}},
        {"close just before the reward", true, {E::RewardedHidden, E::RewardedReceivedReward}, {true}},
        {"closed early", true, {E::RewardedDisplayed, E::RewardedClicked, E::RewardedHidden}, {false}},
        {"failed to display", true, {E::RewardedDisplayFailed}, {false}},
        {"everything twice",
         true,
         {E::RewardedReceivedReward, E::RewardedHidden, E::RewardedReceivedReward, E::RewardedHidden},
         {true}},
        {"a failure after the reward", true, {E::RewardedReceivedReward, E::RewardedDisplayFailed}, {true}},
        {"silent", true, {E::RewardedDisplayed}, {}},
        {"loads say nothing", true, {E::RewardedLoaded, E::RewardedLoadFailed, E::InterstitialHidden}, {}},
        {"interstitial closed", false, {E::InterstitialHidden, E::InterstitialHidden}, {false}},
        {"interstitial failed", false, {E::InterstitialDisplayFailed}, {false}},
        {"interstitial loads", false, {E::InterstitialLoaded, E::RewardedReceivedReward}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new adapter for each case, so no pending answer or late event of the previous one is
        // carried over.
        auto adapter = MakeAdapter();
        std::vector<bool> answers;
        auto record = [&](bool r) { answers.push_back(r); };
        if (c.rewarded)
            adapter->ShowVideo(record);
        else
            adapter->ShowInterstitial(record);
        sdk->Fire(c.events);
        EXPECT_TRUE(answers.empty()) << "answers come on the main thread, at a frame";
        // A close without a reward is not answered at once, because the reward may follow it.
        // Stepping 0.1 s past the grace time lets \"closed early\" settle on false, while \"close
        // just before the reward\" still gives true.
        engine.StepSeconds(MediationAdvertisement::kRewardGraceSeconds + 0.1f);
        // Comparing whole lists also catches a second answer: \"everything twice\" must give
        // {true}, not {true, true}.
        EXPECT_EQ(answers, c.answers);
    }
}

// Only the callback of the latest show is kept. The first is dropped without being told, so a
// caller cannot count on an answer once it shows again.
TEST_F(MediationTest, ASecondShowReplacesThePendingAnswer) {
    auto adapter = MakeAdapter();
    std::vector<int> answered;
    adapter->ShowVideo([&](bool) { answered.push_back(1); });
    adapter->ShowVideo([&](bool) { answered.push_back(2); });
    sdk->Fire({E::RewardedReceivedReward, E::RewardedHidden});
    engine.StepSeconds(2.0f);
    // The braces make a list with the single element 2, not two elements.
    EXPECT_EQ(answered, std::vector<int>{2});
}

TEST_F(MediationTest, StartsWithTheKeyListensFirstAndNeverLogsTheSecrets) {
    test::LogCatcher log;
    MediationSettings settings;
    settings.MediationSdkKey = "k3y-Sekret-4471";
    settings.RewardedAdUnitId = "unit-rw-9911";
    settings.BannerAdUnitId = "unit-bn-2207";
    settings.UseDubug = true;
    auto adapter = MakeAdapter(settings);
    EXPECT_EQ(sdk->key, "k3y-Sekret-4471");
    EXPECT_TRUE(sdk->listenerBeforeInit);
    EXPECT_EQ(sdk->bannerUnit, "unit-bn-2207");
    // Sent twice to show that the callback given to Initialize runs only once.
    sdk->Fire({E::Initialized, E::Initialized});
    Frames(1);
    EXPECT_EQ(initialisations, 1);
    EXPECT_TRUE(sdk->debugger);
    // The log may say whether a key is set. The two checks below look for a part of the key and
    // for the prefix shared by both unit ids, so a partly printed secret is found too.
    EXPECT_EQ(log.Count("SDK key set"), 1);
    EXPECT_EQ(log.Count("Sekret"), 0);
    EXPECT_EQ(log.Count("unit-"), 0);

    // Without a banner unit none is made, and the banner still counts as ready.
    auto plain = MakeAdapter();
    // sdk now points to the second adapter's SDK, which was given no settings.
    EXPECT_EQ(sdk->bannerUnit, "");
    EXPECT_TRUE(plain->IsBannerReady());
    EXPECT_EQ(log.Count("SDK key not set"), 1);
}

TEST_F(MediationTest, EventsAfterTheAdapterIsGoneAreDropped) {
    auto adapter = MakeAdapter();
    bool answered = false;
    adapter->ShowVideo([&](bool) { answered = true; });
    sdk->Fire({E::RewardedReceivedReward, E::RewardedHidden});  // posted, not yet run
    // The reset below destroys the SDK along with the adapter, so sdk must not be used after it.
    // The copied listener is what makes a late event possible.
    auto listener = sdk->listener;
    adapter.reset();
    std::thread([listener] { listener(E::RewardedReceivedReward, "unit"); }).join();
    // Runs what was posted before the reset as well as the late event, and waits long enough for a
    // delayed answer to show up.
    engine.StepSeconds(2.0f);
    EXPECT_FALSE(answered);
    // The dropped events must also leave no task behind in the main thread's queue.
    EXPECT_EQ(eng::MainThread::PendingCount(), 0u);
}

TEST_F(MediationTest, TheLocalDebuggerShowsTheNetworkButNotTheKey) {
    test::LogCatcher log;
    eng::LocalMediationSdk local(eng::AdNetworkSettings{});
    std::string shown;
    // The presenter receives the text the debugger would show. The same report goes to the log, so
    // both are searched for the key.
    local.SetDebugPresenter([&](const std::string& report) { shown = report; });
    local.SetSdkKey("k3y-Sekret-4471");
    local.ShowMediationDebugger();
    EXPECT_NE(shown.find("SDK key: set"), std::string::npos);
    EXPECT_NE(shown.find("Videos: 0 loaded"), std::string::npos);
    EXPECT_EQ(shown.find("Sekret"), std::string::npos);
    EXPECT_EQ(log.Count("Ad network debugger: SDK key: set"), 1);
    EXPECT_EQ(log.Count("Sekret"), 0);
}

// The local network on its own thread behind the real manager: the funnel events in order for
// each way the network behaves, a rewarded video paying at most once.
class MediationNetworkTest : public MediationTest {
protected:
    // With keep set, the object and its manager survive a scene load; otherwise the load destroys
    // them.
    LocalAdvertisementManager* MakeManager(eng::AdFailure failure, bool keep = false) {
        eng::AdNetworkSettings network;
        network.loadDelay = 0.2f;
        network.adLength = 1.0f;
        network.failure = failure;
        eng::GameObject* object = scene().CreateObject("Ads");
        if (keep) scene().KeepAcrossLoads(object);
        auto* ads = object->AddComponent<LocalAdvertisementManager>();
        // Longer than the 1 s ad, so an ad that ends normally answers first. For a network that
        // stays silent, this timeout is what gives the false answer.
        ads->answerTimeout = 4.0f;
        ads->SetAdvertisement(std::make_unique<MediationAdvertisement>(
            std::make_unique<eng::LocalMediationSdk>(network, nullptr, 0.005f), MediationSettings{}));
        ads->Initialize();
        return ads;
    }
    // Turns each line of the analytics file into a short \"name:result\" text, in the order
    // written. The frame comes first so that the last events can reach the file.
    std::vector<std::string> Funnel() {
        Frames(1);
        std::vector<std::string> events;
        std::ifstream in(dir_.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            // Drops the first ten characters of the event name, so a name shorter than that would
            // throw here.
            events.push_back(j["event"].get<std::string>().substr(10) + ":" +
                             j["params"]["result"].get<std::string>());
        }
        return events;
    }
};

TEST_F(MediationNetworkTest, TheFunnelForEachWayTheNetworkAnswers) {
    struct Case {
        const char* what;
        eng::AdFailure failure;
        std::vector<bool> answers;
        std::vector<std::string> funnel;
    };
    // A failed show and a silent network both end as canceled, since the video was available and
    // started in each. When nothing loads, the funnel stops at its first event.
    const std::vector<std::string> watched = {"available:success", "started:start", "watch:watched"};
    const std::vector<std::string> canceled = {"available:success", "started:start", "watch:canceled"};
    const Case cases[] = {
        {"watched", eng::AdFailure::None, {true}, watched},
        {"answered twice", eng::AdFailure::Twice, {true}, watched},
        {"close before reward", eng::AdFailure::HiddenFirst, {true}, watched},
        {"fails to show", eng::AdFailure::Show, {false}, canceled},
        {"never answers", eng::AdFailure::Silent, {false}, canceled},
        {"never fills", eng::AdFailure::Load, {false}, {"available:not_available"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file grows across cases, so it is removed to let each funnel start empty.
        std::filesystem::remove(dir_.path() / "analytics.jsonl");
        auto* ads = MakeManager(c.failure);
        engine.StepSeconds(0.5f);
        // The network loads on its own thread, which a busy machine may keep waiting: wait for
        // the fill as long as it takes, but not for the one that never comes.
        const bool fills = c.failure != eng::AdFailure::Load;
        // The pump also ends when nothing was loaded; the answers and the funnel below tell the
        // two apart.
        PumpUntil([&] { return ads->CurrentAdvertisement()->IsVideoReady(); }, fills ? 2000 : 60);
        std::vector<bool> answers;
        ads->ShowVideo([&](bool r) { answers.push_back(r); }, "");
        PumpUntil([&] { return !answers.empty(); }, 600);
        engine.StepSeconds(2.0f);  // room for late and second answers
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(Funnel(), c.funnel);
        // The frame lets the destruction take effect before the next case makes its own manager.
        scene().Destroy(&ads->gameObject());
        Frames(1);
    }
}

TEST_F(MediationNetworkTest, AnAnswerDuringASceneChangeReachesAKeptManagerOnlyOnce) {
    auto* ads = MakeManager(eng::AdFailure::Twice, true);
    PumpUntil([&] { return ads->CurrentAdvertisement()->IsVideoReady(); });
    int paid = 0;
    ads->ShowVideo([&](bool r) { paid += r ? 1 : 0; }, "");
    // Just short of the 1 s ad length, so the ad's end falls close to the scene change.
    engine.StepSeconds(0.95f);
    scene().LoadScene([] {});
    PumpUntil([&] { return paid > 0; });
    engine.StepSeconds(2.0f);
    // The network answers twice, but the kept manager may pay only once, scene change or not.
    EXPECT_EQ(paid, 1);

    // A manager the load takes with it drops its answer.
    auto* gone = MakeManager(eng::AdFailure::None);
    PumpUntil([&] { return gone->CurrentAdvertisement()->IsVideoReady(); });
    bool answered = false;
    gone->ShowVideo([&](bool) { answered = true; }, "");
    scene().LoadScene([] {});
    // Twice the ad length, so an answer would have had time to arrive if the destroyed manager
    // still passed it on.
    engine.StepSeconds(2.0f);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace ink
