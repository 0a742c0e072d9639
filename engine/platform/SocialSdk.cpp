#include "engine/platform/SocialSdk.h"

#include "engine/app/Engine.h"
#include "engine/platform/MainThread.h"

namespace eng {
namespace {

struct State {
    bool initialised = false;
    bool failNext = false;
    int inits = 0;
    int activations = 0;
};

State& S() {
    static State s;
    static const bool hooked = [] {
        Engine::AddShutdownHook([] { S() = State{}; });
        return true;
    }();
    (void)hooked;
    return s;
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return S().initialised;
}

void SocialSdk::Init(std::function<void()> onComplete) {
    State& s = S();
    ++s.inits;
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
