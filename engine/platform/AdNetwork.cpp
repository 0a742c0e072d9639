/*
 * Simulates ad loading and showing with one slot per kind and a queue of delayed actions. Load and
 * Show change the slot at once and put their outcome in the queue through Later; EndFrame runs
 * whatever has come due. The answer of a show that went ahead passes through Deliver, which
 * applies the failure switches. Settings can be overridden from environment variables.
 */
#include "engine/platform/AdNetwork.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// A finite number in [min, max], the whole text read.
bool ParseNumber(const char* text, float min, float max, float& out) {
    // strtof sets errno on a range error but does not clear it. Text such as "0.5x" fails the end
    // check, and `out` is written only on success.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || value < min || value > max)
        return false;
    out = value;
    return true;
}

void ApplyNumber(const char* name, float min, float max, float& field) {
    const char* text = std::getenv(name);
    if (!text) return;
    if (!ParseNumber(text, min, max, field))
        Log::Warning("{}='{}' is not a number from {} to {}; ignored", name, text, min, max);
}

}  // namespace

bool ParseAdFailure(const std::string& text, AdFailure& out) {
    static const std::pair<const char*, AdFailure> names[] = {{"none", AdFailure::None},
                                                              {"load", AdFailure::Load},
                                                              {"show", AdFailure::Show},
                                                              {"silent", AdFailure::Silent},
                                                              {"twice", AdFailure::Twice},
                                                              {"hidden-first", AdFailure::HiddenFirst}};
    for (const auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

void AdNetworkSettings::ApplyEnvironment() {
    ApplyNumber("INKBRAWL_AD_FILL_RATE", 0.0f, 1.0f, fillRate);
    ApplyNumber("INKBRAWL_AD_LOAD_DELAY", 0.0f, 600.0f, loadDelay);
    ApplyNumber("INKBRAWL_AD_LENGTH", 0.0f, 600.0f, adLength);
    if (const char* text = std::getenv("INKBRAWL_AD_FAIL"))
        if (!ParseAdFailure(text, failure))
            Log::Warning("INKBRAWL_AD_FAIL='{}' is not one of none, load, show, silent, twice, hidden-first; ignored",
                         text);
}

AdNetwork* AdNetwork::Get() {
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Get();
    if (auto* network = engine.GetSystem<AdNetwork>()) return network;
    return engine.AddSystem<AdNetwork>();
}

void AdNetwork::Later(float seconds, std::function<void()> action) {
    // An action must wait for both its time and its frame: with no delay, one queued in frame 100
    // runs in frame 103 at the earliest.
    pending_.push_back({static_cast<double>(Time::unscaledTime()) + seconds,
                        Time::frameCount() + kAnswerFrames, std::move(action)});
}

void AdNetwork::Load(Kind kind) {
    Slot& s = slot(kind);
    if (s.loaded || s.loading) return;
    s.loading = true;
    // Settings and reachability are read when the load ends, so a change made while it is running
    // still counts.
    Later(settings_.loadDelay, [this, kind] {
        Slot& done = slot(kind);
        done.loading = false;
        const bool fills = settings_.failure != AdFailure::Load && Reachability::IsReachable() &&
                           std::uniform_real_distribution<float>(0.0f, 1.0f)(fillDice_) < settings_.fillRate;
        done.loaded = fills;
    });
}

void AdNetwork::Deliver(std::function<void(bool)> answer, bool result) {
    switch (settings_.failure) {
        case AdFailure::Silent:
            return;
        case AdFailure::Twice:
            Later(0.0f, [answer, result] { answer(result); });
            Later(0.0f, [answer, result] { answer(result); });
            return;
        default:
            Later(0.0f, [answer = std::move(answer), result] { answer(result); });
    }
}

void AdNetwork::Show(Kind kind, std::function<void(bool)> answer,
                     std::function<void(std::function<void(bool)>)> present) {
    // Calling an empty std::function would throw.
    if (!answer) answer = [](bool) {};
    Slot& s = slot(kind);
    const bool ready = s.loaded;
    // The ad is used up even if the show then fails, so another needs a new Load.
    s.loaded = false;
    if (!ready || !Reachability::IsReachable() || settings_.failure == AdFailure::Show) {
        // This failure goes round Deliver, so Silent and Twice do not affect it.
        Later(0.0f, [answer = std::move(answer)] { answer(false); });
        return;
    }
    if (present) {
        present([this, answer = std::move(answer)](bool result) { Deliver(answer, result); });
        return;
    }
    // There are two waits: the ad's length, then the answer frames that Deliver adds.
    Later(settings_.adLength, [this, answer = std::move(answer)] { Deliver(answer, true); });
}

void AdNetwork::EndFrame() {
    const double now = Time::unscaledTime();
    const long frame = Time::frameCount();
    // Answers may queue more; take the due ones out first.
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (now >= it->dueTime && frame >= it->dueFrame) {
            due.push_back(std::move(it->action));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Actions run in the order they were queued; ones they add wait for a later frame.
    for (auto& action : due) action();
}

}  // namespace eng
