#pragma once
// A local stand-in for an ad network. Like a real one it answers later, on the main thread: loading
// takes loadDelay real seconds and succeeds with the fill rate; a show answers a few frames after the
// ad ends. The failure switches make a network that fails to load, fails to show, never answers a
// show, or answers it twice. Offline (Reachability) every load and show fails.
//
// The network is an engine system, added on first use (Get); it goes with the engine.
// Main thread only.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/app/System.h"

namespace eng {

// HiddenFirst: a rewarded video reports its close before its reward, as some networks do.
enum class AdFailure { None, Load, Show, Silent, Twice, HiddenFirst };

struct AdNetworkSettings {
    float fillRate = 1.0f;   // chance that a load fills, 0..1
    float loadDelay = 1.0f;  // real seconds a load takes
    float adLength = 5.0f;   // real seconds of an ad (a rewarded video is watched to its end)
    float skipDelay = 3.0f;  // real seconds before an interstitial may be closed
    AdFailure failure = AdFailure::None;

    // Takes INKBRAWL_AD_FILL_RATE, INKBRAWL_AD_LOAD_DELAY, INKBRAWL_AD_LENGTH and
    // INKBRAWL_AD_FAIL (load|show|silent|twice|hidden-first|none) from the environment; a malformed value is logged
    // and the current one kept.
    void ApplyEnvironment();
};

// "load" -> Load; false for an unknown name.
bool ParseAdFailure(const std::string& text, AdFailure& out);

class AdNetwork : public System {
public:
    enum class Kind { Interstitial = 0, Rewarded = 1 };
    static constexpr int kAnswerFrames = 3;  // frames between an event and its answer

    // The running engine's network (made on first use); null when no engine runs.
    static AdNetwork* Get();

    void Configure(const AdNetworkSettings& settings) { settings_ = settings; }
    const AdNetworkSettings& settings() const { return settings_; }

    bool IsReady(Kind kind) const { return slot(kind).loaded; }
    bool IsLoading(Kind kind) const { return slot(kind).loading; }
    // Starts loading unless an ad is loaded or loading.
    void Load(Kind kind);
    // Takes the loaded ad and runs it. Without `present` the ad plays out unseen for adLength seconds
    // and answers true; with it, `present` is called with the answer to give when the player is done
    // (a screen). Either way the failure switches apply to the answer. Nothing loaded, offline or
    // Show failure: false, a few frames later.
    void Show(Kind kind, std::function<void(bool)> answer,
              std::function<void(std::function<void(bool)>)> present = nullptr);

    // Runs the answers that are due.
    void EndFrame() override;
    std::size_t PendingCount() const { return pending_.size(); }

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
    };
    struct Pending {
        double dueTime;
        long dueFrame;
        std::function<void()> action;
    };
    Slot& slot(Kind kind) { return slots_[static_cast<int>(kind)]; }
    const Slot& slot(Kind kind) const { return slots_[static_cast<int>(kind)]; }
    void Later(float seconds, std::function<void()> action);
    // The player's answer, passed through the failure switches.
    void Deliver(std::function<void(bool)> answer, bool result);

    AdNetworkSettings settings_;
    // Its own dice: ads must not shift the game's seeded random sequence (repeatable runs).
    std::mt19937 fillDice_{0x1A2B3C4Du};
    Slot slots_[2];
    std::vector<Pending> pending_;
};

}  // namespace eng
