/*
 * Awake guards its work with one static flag: the component that finds it clear sets it, keeps its
 * object across scene loads and activates the app, at once or from the init callback.
 */
#include "src/services/SocialAnalytics.h"

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/platform/SocialSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ink {

namespace {
// The flag belongs to one run of the game; the next engine starts afresh.
struct RunFlag {
    void Reset() { SocialAnalytics::isExsist = false; }
};
}  // namespace

bool SocialAnalytics::isExsist = false;

void SocialAnalytics::Awake() {
    if (isExsist) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    isExsist = true;
    eng::EngineState<RunFlag>::Get();
    gameObject().scene().KeepAcrossLoads(&gameObject());
    if (eng::SocialSdk::IsInitialized()) {
        eng::SocialSdk::ActivateApp();
        return;
    }
    // The callback captures nothing, so it needs no live component when the SDK calls it. It asks
    // again because Init can end without success.
    eng::SocialSdk::Init([] {
        if (eng::SocialSdk::IsInitialized())
            eng::SocialSdk::ActivateApp();
        else
            eng::Log::Warning("Failed to initialize the social SDK");
    });
}

}  // namespace ink
