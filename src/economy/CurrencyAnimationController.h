#pragma once
// Plays the fly-to-counter animation of one currency: a burst of icons springs out around the spawn
// point, then they fly one after another to the counter, which pulses as they land.
//
//   controller->Play(spawnInfo, settings, [] { ClosePopup(); }, [&] { shop.AddCurrency(reward); });
//
// firstCollideCallback runs when the first icon lands (callers credit the currency there, so the
// counter starts counting at that moment) and animationCallback when the last one does; with one
// icon both run on its landing, the first-landing one first; with no icons neither ever runs. When
// the icons cannot be made (no settings, a broken template) the callbacks run at once. Each
// Play runs its own routine on this controller, so several bursts may fly at once; all waits are
// in scaled game time.
#include <functional>
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "src/economy/CurrencyAnimationSettings.h"
#include "src/economy/CurrencyAnimationSpawnInfo.h"
#include "engine/scene/Fresh.h"

namespace ink {

class CurrencyUiObject;

class CurrencyAnimationController : public eng::Component {
public:
    ENG_COMPONENT(CurrencyAnimationController)

    using Callback = std::function<void()>;

    CurrencyAnimationController() = default;

    eng::Ref<eng::GameObject> spawnCurrencyRoot;    // parent of the flying icons
    eng::Ref<eng::GameObject> targetCurrencyPoint;  // the counter icon they fly to
    eng::Fresh<eng::Tween> scaleTargetTween;                    // the counter's running pulse

    eng::Transform* TargetCurrencyPoint() const;
    void SetTargetCurrencyPoint(eng::Transform* target);

    // Starts the burst and returns at once.
    void Play(const CurrencyAnimationSpawnInfo& spawnInfo,
              std::shared_ptr<const CurrencyAnimationSettings> info, Callback animationCallback,
              Callback firstCollideCallback);

    void MoveToStartPoint(CurrencyUiObject& icon, const CurrencyAnimationSettings& info);
    void PushToTarget(CurrencyUiObject& icon, const std::shared_ptr<const CurrencyAnimationSettings>& info);
    void BounceTargetPoint(const CurrencyAnimationSettings& info);

private:
    eng::Routine Spawn(CurrencyAnimationSpawnInfo spawnInfo,
                       std::shared_ptr<const CurrencyAnimationSettings> info, Callback animationCallback,
                       Callback firstCollideCallback);
    CurrencyUiObject* SpawnIcon(const CurrencyAnimationSpawnInfo& spawnInfo,
                                const CurrencyAnimationSettings& info);

    eng::Fresh<bool> reportedMissingTemplate_{false};
};

}  // namespace ink
