/*
 * Keeps the SDK's flags and counters in per-engine state, with completion going through the
 * main-thread queue. A caller starts Init, waits for its callback, then asks IsInitialized,
 * because the callback runs after a failure too.
 */
#include "engine/platform/SocialSdk.h"

#include "engine/app/EngineState.h"
#include "engine/platform/MainThread.h"

namespace eng {
namespace {

struct State {
    bool initialised = false;
    bool failNext = false;
    int inits = 0;
    int activations = 0;
};

// A new run starts with a fresh plugin, as a new process would.
State& S() {
    return EngineState<State>::Get();
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return S().initialised;
}

void SocialSdk::Init(std::function<void()> onComplete) {
    State& s = S();
    ++s.inits;
    // Read and cleared before posting, so a requested failure hits exactly one Init, even if
    // another follows before the completion runs.
    const bool fails = s.failNext;
    s.failNext = false;
    MainThread::Post([fails, onComplete = std::move(onComplete)] {
        if (!fails) S().initialised = true;
        if (onComplete) onComplete();
    });
}

void SocialSdk::ActivateApp() {
    if (S().initialised) ++S().activations;
}

int SocialSdk::initCount() {
    return S().inits;
}

int SocialSdk::activationCount() {
    return S().activations;
}

void SocialSdk::FailNextInitForTests() {
    S().failNext = true;
}

}  // namespace eng
