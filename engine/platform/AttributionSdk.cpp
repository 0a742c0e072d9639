/*
 * Records what the game hands to the attribution plugin and sends nothing. The setters store their
 * values; Init counts its calls, keeps the callback object's name and logs the app id held at that
 * moment, so SetAppId has to come first.
 */
#include "engine/platform/AttributionSdk.h"

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

struct State {
    bool keySet = false;
    std::string appId;
    std::string callbackObject;
    int inits = 0;
};

// A new run starts with a fresh plugin, as a new process would.
State& S() {
    return EngineState<State>::Get();
}

}  // namespace

void AttributionSdk::SetDevKey(const std::string& devKey) {
    S().keySet = !devKey.empty();
}

void AttributionSdk::SetAppId(const std::string& appId) {
    S().appId = appId;
}

void AttributionSdk::Init(const std::string& devKey, const std::string& callbackObjectName) {
    State& s = S();
    ++s.inits;
    // An empty key here keeps one set earlier, whereas SetDevKey with an empty string clears it.
    s.keySet = s.keySet || !devKey.empty();
    s.callbackObject = callbackObjectName;
    Log::Info("attribution: started for {} (developer key {})", s.appId.empty() ? "no app id" : s.appId,
              s.keySet ? "set" : "not set");
}

int AttributionSdk::initCount() {
    return S().inits;
}

bool AttributionSdk::devKeySet() {
    return S().keySet;
}

const std::string& AttributionSdk::appId() {
    return S().appId;
}

const std::string& AttributionSdk::callbackObject() {
    return S().callbackObject;
}

}  // namespace eng
