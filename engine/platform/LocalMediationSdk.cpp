/*
 * Plays an ad network inside the process. State holds the ad slots, banner flags and failure
 * settings for the main thread; Core holds the event queue and the listener behind a mutex,
 * because the worker thread uses them too. A load waits in the main thread's queue, a shown ad
 * there or with the presenter, and both then hand their events to Core::Deliver. Deliver adds a
 * random delay and sends each event on through the worker, or through the main thread's queue in a
 * repeatable run or a browser build. Waiting loads and ads hold weak pointers, so they do nothing
 * once the SDK is gone.
 */
#include "engine/platform/LocalMediationSdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Reachability.h"

namespace eng {

// The switch has no default, so a compiler can warn when a new event gets no name. The returned
// literals live as long as the program.
const char* MediationEventName(MediationEvent event) {
    switch (event) {
        case MediationEvent::Initialized:
            return "initialised";
        case MediationEvent::InterstitialLoaded:
            return "interstitial loaded";
        case MediationEvent::InterstitialLoadFailed:
            return "interstitial load failed";
        case MediationEvent::InterstitialDisplayFailed:
            return "interstitial failed to display";
        case MediationEvent::InterstitialHidden:
            return "interstitial hidden";
        case MediationEvent::RewardedLoaded:
            return "rewarded ad loaded";
        case MediationEvent::RewardedLoadFailed:
            return "rewarded ad load failed";
        case MediationEvent::RewardedDisplayFailed:
            return "rewarded ad failed to display";
        case MediationEvent::RewardedDisplayed:
            return "rewarded ad displayed";
        case MediationEvent::RewardedClicked:
            return "rewarded ad clicked";
        case MediationEvent::RewardedHidden:
            return "rewarded ad hidden";
        case MediationEvent::RewardedReceivedReward:
            return "rewarded ad received its reward";
    }
    return "unknown";
}

using SteadyClock = std::chrono::steady_clock;

namespace {
// Read once, in the constructor: a change affects networks made later, not those already running.
std::atomic<bool>& Repeatable() {
    static std::atomic<bool> repeatable{false};
    return repeatable;
}
}  // namespace

// Shared by the SDK and its worker thread. The mutex guards the queue, the listener, the dice and
// the stop flag; maxJitter and onMainThread are set before the worker starts and stay fixed after
// that.
struct LocalMediationSdk::Core {
    struct Queued {
        MediationEvent event;
        std::string adUnitId;
    };
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Sorted by due time, so the first entry is the next to deliver. A multimap, since two events
    // may fall due at the same instant; those keep the order they were added in.
    std::multimap<SteadyClock::time_point, Queued> events;
    Listener listener;
    float maxJitter = 0.0f;
    // A fixed seed for each network: the same sequence of events draws the same delays in each
    // run.
    std::mt19937 jitterDice{0x7E57ABCDu};
    bool onMainThread = false;  // a repeatable run's network: no thread timing in its events

    // Any thread.
    void Deliver(MediationEvent event, std::string adUnitId) {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) return;
        // Each event draws its own delay, which is how neighbours swap: on the worker, a reward
        // delayed 8 ms and a close delayed 2 ms, sent together, arrive close first. With maxJitter
        // 0 nothing is drawn and the order of the calls holds.
        const float jitter =
            maxJitter > 0.0f ? std::uniform_real_distribution<float>(0.0f, maxJitter)(jitterDice) : 0.0f;
#ifndef __EMSCRIPTEN__
        // PostAfter's list has no lock, so in this mode Deliver must be called on the main thread.
        // PostAfter only queues the work, so the listener does not run under the mutex held here.
        if (onMainThread) {
            // The listener is taken when the event is queued, not when it arrives: a later
            // SetListener does not redirect it, and with no listener set the event is dropped.
            if (Listener copy = listener)
                MainThread::PostAfter(jitter, [copy, event, id = std::move(adUnitId)] { copy(event, id); });
            return;
        }
#else
        // The browser build has no threads: the event comes on a later turn of the main loop instead.
        if (Listener copy = listener)
            MainThread::PostAfter(jitter, [copy, event, id = std::move(adUnitId)] { copy(event, id); });
        return;
#endif
        // Real time on the steady clock, not game time. The cast is needed because float seconds
        // do not convert implicitly to the clock's integer ticks.
        const auto due = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                  std::chrono::duration<float>(jitter));
        events.emplace(due, Queued{event, std::move(adUnitId)});
        // Needed even when the worker already sleeps towards a due time, as the new event may be
        // due sooner.
        wake.notify_one();
    }

    // The worker's loop. After each wait it starts over and looks at the queue afresh, which
    // covers spurious wakes, a stop, and a new event that has become the first.
    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            if (events.empty()) {
                wake.wait(lock);
                continue;
            }
            const auto due = events.begin()->first;
            if (SteadyClock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            Queued next = std::move(events.begin()->second);
            events.erase(events.begin());
            Listener copy = listener;
            // The listener runs unlocked: it may call back into SetListener or Deliver, which take
            // this same non-recursive mutex. The copy keeps the function alive if it is replaced
            // meanwhile.
            lock.unlock();
            if (copy) copy(next.event, next.adUnitId);
            lock.lock();
        }
    }
};

// Main thread only, hence no lock. Held by shared_ptr so that waiting work can test through a
// weak_ptr whether the SDK still exists.
struct LocalMediationSdk::State {
    // At most one of the two flags is set: Load refuses a slot with either, and loading is cleared
    // before loaded is decided.
    struct Slot {
        bool loaded = false;
        bool loading = false;
    };
    AdNetworkSettings settings;
    // Its own dice: ads must not shift the game's seeded random sequence.
    std::mt19937 fillDice{0x1A2B3C4Du};
    // Kept apart by kind, so one unit id used for both an interstitial and a video has two
    // independent slots.
    std::map<std::string, Slot> interstitials, rewarded;
    bool keySet = false;
    bool initialised = false;
    bool debuggerShown = false;
    bool bannerCreated = false;
    bool bannerVisible = false;

    std::map<std::string, Slot>& Slots(bool isRewarded) { return isRewarded ? rewarded : interstitials; }

    // The events that end a shown ad, through the failure switches.
    void End(Core& core, bool isRewarded, bool watched, const std::string& adUnitId) const {
        // The display event of a video has already gone out by now; the caller hears nothing more
        // and needs its own timeout.
        if (settings.failure == AdFailure::Silent) return;
        // Twice repeats the whole ending: a watched video sends reward, close, reward, close, each
        // with its own delay.
        const int times = settings.failure == AdFailure::Twice ? 2 : 1;
        for (int i = 0; i < times; ++i) {
            if (!isRewarded) {
                core.Deliver(MediationEvent::InterstitialHidden, adUnitId);
            } else if (!watched) {
                core.Deliver(MediationEvent::RewardedHidden, adUnitId);
            } else if (settings.failure == AdFailure::HiddenFirst) {
                // This is the order of sending; with jitter the two may still arrive the other way
                // round.
                core.Deliver(MediationEvent::RewardedHidden, adUnitId);
                core.Deliver(MediationEvent::RewardedReceivedReward, adUnitId);
            } else {
                core.Deliver(MediationEvent::RewardedReceivedReward, adUnitId);
                core.Deliver(MediationEvent::RewardedHidden, adUnitId);
            }
        }
    }
};

LocalMediationSdk::LocalMediationSdk(const AdNetworkSettings& settings, Presenter presenter, float maxJitter)
    : core_(std::make_shared<Core>()), state_(std::make_shared<State>()), presenter_(std::move(presenter)) {
    core_->maxJitter = maxJitter;
    core_->onMainThread = Repeatable().load();
    state_->settings = settings;
#ifndef __EMSCRIPTEN__
    // Started last, when Core's settings are in place. The thread owns a share of Core, so the
    // queue and mutex outlive its loop.
    if (!core_->onMainThread) worker_ = std::thread([core = core_] { core->Run(); });
#endif
}

void LocalMediationSdk::SetRepeatable(bool repeatable) {
    Repeatable() = repeatable;
}

LocalMediationSdk::~LocalMediationSdk() {
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        // Set under the lock so the worker cannot miss it between testing the flag and going to
        // sleep. From here on Deliver drops new events.
        core_->stopping = true;
        core_->listener = nullptr;
    }
    core_->wake.notify_all();
    // Waits for a listener call in progress, so that listener must not itself wait for the main
    // thread, and the SDK must not be destroyed from inside it.
    if (worker_.joinable()) worker_.join();
}

void LocalMediationSdk::SetSdkKey(const std::string& sdkKey) {
    // Only the fact that a key was given is kept, so the report has no key to leak.
    state_->keySet = !sdkKey.empty();
}

void LocalMediationSdk::SetListener(Listener listener) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->listener = std::move(listener);
}

void LocalMediationSdk::InitializeSdk() {
    if (state_->initialised) return;
    state_->initialised = true;
    // The local network takes any key, set or not; a phone SDK would refuse a missing one.
    core_->Deliver(MediationEvent::Initialized, "");
}

bool LocalMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    // Uses find, so asking about an unknown unit does not create a slot.
    auto it = state_->interstitials.find(adUnitId);
    return it != state_->interstitials.end() && it->second.loaded;
}

bool LocalMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = state_->rewarded.find(adUnitId);
    return it != state_->rewarded.end() && it->second.loaded;
}

void LocalMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(false, adUnitId);
}

void LocalMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(true, adUnitId);
}

void LocalMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    Show(false, adUnitId);
}

void LocalMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    Show(true, adUnitId);
}

void LocalMediationSdk::Load(bool isRewarded, const std::string& adUnitId) {
    State::Slot& slot = state_->Slots(isRewarded)[adUnitId];
    // A repeated call is ignored without an event; the caller gets the one answer of the load
    // already under way.
    if (slot.loaded || slot.loading) return;
    slot.loading = true;
    // Sampled now and carried along: losing or regaining the network during the delay does not
    // change the result.
    const bool online = Reachability::IsReachable();
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Core> weakCore = core_;
    MainThread::PostAfter(state_->settings.loadDelay, [weakState, weakCore, isRewarded, adUnitId, online] {
        auto state = weakState.lock();
        auto core = weakCore.lock();
        if (!state || !core) return;
        State::Slot& done = state->Slots(isRewarded)[adUnitId];
        done.loading = false;
        // The dice are rolled last, and only when the load could succeed, so offline and forced
        // failures do not advance the sequence. With a fill rate of 0.7 a roll of 0.65 fills and
        // 0.7 does not.
        done.loaded =
            online && state->settings.failure != AdFailure::Load &&
            std::uniform_real_distribution<float>(0.0f, 1.0f)(state->fillDice) < state->settings.fillRate;
        core->Deliver(
            isRewarded
                ? (done.loaded ? MediationEvent::RewardedLoaded : MediationEvent::RewardedLoadFailed)
                : (done.loaded ? MediationEvent::InterstitialLoaded : MediationEvent::InterstitialLoadFailed),
            adUnitId);
    });
}

void LocalMediationSdk::Show(bool isRewarded, const std::string& adUnitId) {
    State::Slot& slot = state_->Slots(isRewarded)[adUnitId];
    const bool ready = slot.loaded;
    // The ad is spent even if the show fails below, so another load is needed either way. Clearing
    // it now also lets the next ad load while this one plays.
    slot.loaded = false;
    if (!ready || !Reachability::IsReachable() || state_->settings.failure == AdFailure::Show) {
        core_->Deliver(
            isRewarded ? MediationEvent::RewardedDisplayFailed : MediationEvent::InterstitialDisplayFailed,
            adUnitId);
        return;
    }
    if (isRewarded) core_->Deliver(MediationEvent::RewardedDisplayed, adUnitId);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Core> weakCore = core_;
    // May run long after this call, hence the weak pointers. Each call reports an ending, so it
    // should be called once per ad.
    auto finished = [weakState, weakCore, isRewarded, adUnitId](bool watched) {
        auto state = weakState.lock();
        auto core = weakCore.lock();
        if (state && core) state->End(*core, isRewarded, watched, adUnitId);
    };
    // The presenter may call back from any thread, so the result is posted to the main thread
    // before it touches State.
    if (presenter_) {
        // A rewarded video is watched to its end; an interstitial may be closed after its skip delay.
        presenter_(
            isRewarded, isRewarded ? state_->settings.adLength : state_->settings.skipDelay,
            [finished](bool watched) { MainThread::Post([finished, watched] { finished(watched); }); });
        return;
    }
    // Unseen ads of both kinds last the full adLength; skipDelay counts only with a presenter.
    MainThread::PostAfter(state_->settings.adLength, [finished] { finished(true); });
}

void LocalMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition) {
    state_->bannerCreated = !adUnitId.empty();
}

void LocalMediationSdk::ShowBanner(const std::string& adUnitId) {
    // A banner must have been created first; showing one earlier leaves it hidden.
    state_->bannerVisible = state_->bannerCreated && !adUnitId.empty();
}

void LocalMediationSdk::HideBanner(const std::string&) {
    state_->bannerVisible = false;
}

std::string LocalMediationSdk::DebugReport() const {
    auto describe = [](const std::map<std::string, State::Slot>& slots) {
        int loaded = 0, loading = 0;
        for (const auto& [unit, slot] : slots) {
            loaded += slot.loaded ? 1 : 0;
            loading += slot.loading ? 1 : 0;
        }
        return fmt::format("{} loaded, {} loading", loaded, loading);
    };
    const AdNetworkSettings& s = state_->settings;
    return fmt::format(
        "SDK key: {}\nInterstitials: {}\nVideos: {}\nFill rate: {}\nLoad: {} s, ad: {} s\nBanner: {}",
        state_->keySet ? "set" : "not set", describe(state_->interstitials), describe(state_->rewarded),
        s.fillRate, s.loadDelay, s.adLength, state_->bannerVisible ? "shown" : "hidden");
}

void LocalMediationSdk::ShowMediationDebugger() {
    state_->debuggerShown = true;
    const std::string report = DebugReport();
    std::string oneLine = report;
    // Keeps the report on one log line; the presenter below still gets the version with line
    // breaks.
    for (char& c : oneLine)
        if (c == '\n') c = ';';
    Log::Info("Ad network debugger: {}", oneLine);
    if (debugPresenter_) debugPresenter_(report);
}

bool LocalMediationSdk::debuggerShown() const {
    return state_->debuggerShown;
}

bool LocalMediationSdk::bannerVisible() const {
    return state_->bannerVisible;
}

}  // namespace eng
