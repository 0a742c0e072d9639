/*
 * Spawns a burst of icons, throws them outward at random and sends them one by one to a counter,
 * with the caller's callbacks hung on the landings. Play hands its arguments to the Spawn
 * coroutine, which sets up the icons through SpawnIcon and MoveToStartPoint, waits, then calls
 * PushToTarget for them in turn. The end of an icon's shrink tween is its landing: it pulses the
 * counter and calls DestroyObject, whose event runs the callbacks. Bursts on one controller share
 * the target and its single pulse.
 */
#include "src/economy/CurrencyAnimationController.h"

#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "src/economy/CurrencyUiObject.h"

namespace ink {

namespace {

// A random point inside the unit circle, normalised (a random direction in the screen plane).
glm::vec3 RandomDirection() {
    // Points outside the circle are redrawn, as keeping the corners of the square would favour
    // diagonals: (0.9, 0.9) has length 1.27 and is dropped, while (0.3, 0.4) has length 0.5 and
    // gives (0.6, 0.8). A point almost at the centre is dropped too, to keep the division away
    // from zero.
    for (int tries = 0; tries < 16; ++tries) {
        const float x = eng::Random::Range(-1.0f, 1.0f), y = eng::Random::Range(-1.0f, 1.0f);
        const float length = std::sqrt(x * x + y * y);
        if (length > 1e-4f && length <= 1.0f) return {x / length, y / length, 0.0f};
    }
    // Reached only after sixteen misses, so the loop is bounded and the result still has length 1.
    return {1.0f, 0.0f, 0.0f};
}

}  // namespace

eng::Transform* CurrencyAnimationController::TargetCurrencyPoint() const {
    return targetCurrencyPoint ? &targetCurrencyPoint->transform() : nullptr;
}

void CurrencyAnimationController::SetTargetCurrencyPoint(eng::Transform* target) {
    targetCurrencyPoint = target ? &target->gameObject() : nullptr;
}

void CurrencyAnimationController::Play(const CurrencyAnimationSpawnInfo& spawnInfo,
                                       std::shared_ptr<const CurrencyAnimationSettings> info,
                                       Callback animationCallback, Callback firstCollideCallback) {
    if (!info) {
        eng::Log::Error("{}: a currency animation was asked for without its settings; given at once", name());
        // Callers grant the currency in these callbacks: nothing flies, but nothing is lost either.
        if (firstCollideCallback) firstCollideCallback();
        if (animationCallback) animationCallback();
        return;
    }
    StartRoutine(
        Spawn(spawnInfo, std::move(info), std::move(animationCallback), std::move(firstCollideCallback)));
}

// The parameters are values, not references, because the coroutine goes on after Play has
// returned, when the caller's objects may be gone.
eng::Routine CurrencyAnimationController::Spawn(CurrencyAnimationSpawnInfo spawnInfo,
                                                std::shared_ptr<const CurrencyAnimationSettings> info,
                                                Callback animationCallback, Callback firstCollideCallback) {
    const int n =
        spawnInfo.ShouldOverrideSpawnCount ? spawnInfo.OverridenSpawnCount : info->CurrencyObjectsCount;
    std::vector<eng::Ref<CurrencyUiObject>> spawned;
    spawned.reserve(n > 0 ? static_cast<std::size_t>(n) : 0u);
    for (int i = 0; i < n; ++i) {
        CurrencyUiObject* icon = SpawnIcon(spawnInfo, *info);
        if (!icon) {
            // Logged. The grant must not be lost with the icons: the callbacks run now.
            if (i == 0 && firstCollideCallback) firstCollideCallback();
            if (animationCallback) animationCallback();
            co_return;
        }
        MoveToStartPoint(*icon, *info);
        spawned.emplace_back(icon);
        if (i == 0 && firstCollideCallback)
            icon->CurrencyObjectDestroyed.Subscribe([callback = firstCollideCallback] { callback(); });
        // Flight times are equal, so the last to depart lands last: with 5 icons, 0.1 s between
        // departures and 0.5 s of flight, the first lands about 0.5 s and the last about 0.9 s
        // after the first departure.
        if (i == n - 1 && animationCallback)
            icon->CurrencyObjectDestroyed.Subscribe([callback = animationCallback] { callback(); });
    }
    // PushToTarget cuts off what is left of the spring-out, so a delay shorter than
    // SpreadOutDuration sends icons off before they have fully spread.
    co_await eng::WaitSeconds{info->DelayBeforePush};
    for (auto& icon : spawned) {
        // An icon may have been destroyed during the waits; its Ref then tests false and it is
        // skipped.
        if (icon) PushToTarget(*icon, info);
        co_await eng::WaitSeconds{info->DelayBetweenPushObjects};
    }
}

CurrencyUiObject* CurrencyAnimationController::SpawnIcon(const CurrencyAnimationSpawnInfo& spawnInfo,
                                                         const CurrencyAnimationSettings& info) {
    eng::Transform* root = spawnCurrencyRoot ? &spawnCurrencyRoot->transform() : &transform();
    eng::GameObject* object = eng::Resources::Instantiate(info.CurrencyTemplate, root);
    CurrencyUiObject* icon = object ? object->GetComponent<CurrencyUiObject>() : nullptr;
    if (!icon) {
        if (object) gameObject().scene().Destroy(object);
        if (!reportedMissingTemplate_) {
            reportedMissingTemplate_ = true;
            eng::Log::Error("{}: \"{}\" is no currency icon template; no icons fly", name(),
                            info.CurrencyTemplate);
        }
        return nullptr;
    }
    eng::Transform& t = object->transform();
    t.SetLocalScale(info.StartScale);
    if (spawnInfo.IsAnchoredPosition)
        eng::RectTransform::Of(*object).SetAnchoredPosition(
            {spawnInfo.SpawnPosition.x, spawnInfo.SpawnPosition.y});
    else
        t.SetPosition(spawnInfo.SpawnPosition);
    return icon;
}

void CurrencyAnimationController::MoveToStartPoint(CurrencyUiObject& icon,
                                                   const CurrencyAnimationSettings& info) {
    // Direction and distance are drawn separately: (0.6, 0.8) at distance 50 moves the icon by
    // (30, 40, 0).
    const glm::vec3 direction = RandomDirection();
    const float distance = eng::Random::Range(0.0f, info.SpreadOutRadius);
    icon.StopTweener();
    eng::Transform& t = icon.transform();
    glm::vec3 angles = t.localEulerAngles();
    angles.z += eng::Random::Range(-info.SpreadOutRotation, info.SpreadOutRotation);
    icon.CurrentTweeners.push_back(eng::Tween::LocalRotate(t, angles, info.SpreadOutDuration));
    icon.CurrentTweeners.push_back(
        eng::Tween::Move(t, t.position() + direction * distance, info.SpreadOutDuration)
            .SetEase(info.SpreadOutCurve));
}

void CurrencyAnimationController::PushToTarget(CurrencyUiObject& icon,
                                               const std::shared_ptr<const CurrencyAnimationSettings>& info) {
    icon.StopTweener();
    eng::Transform& t = icon.transform();
    // The counter's position is read once, at departure, so an icon does not follow a counter that
    // moves later. Without a target the icon shrinks where it is, and still lands and reports.
    if (eng::Transform* target = TargetCurrencyPoint()) {
        const glm::vec3 to = target->position();
        // X and Y run as separate tweens so that differing curves bend the path. They are not put
        // in CurrentTweeners, so StopTweener does not reach them.
        eng::Tween::MoveX(t, to.x, info->PushDuration).SetEase(info->XTransformCurve);
        eng::Tween::MoveY(t, to.y, info->PushDuration).SetEase(info->YTransformCurve);
    }
    glm::vec3 angles = t.localEulerAngles();
    angles.z += info->PushObjectRotation;
    icon.CurrentTweeners.push_back(eng::Tween::LocalRotate(t, angles, info->SpreadOutDuration));
    // Held as Refs, since the controller or the icon may be gone when the shrink ends; the
    // captured info keeps the settings alive until then.
    eng::Ref<CurrencyAnimationController> self(this);
    eng::Ref<CurrencyUiObject> landing(&icon);
    icon.CurrentTweeners.push_back(eng::Tween::Scale(t, glm::vec3(0.0f), info->PushDuration)
                                       .SetEase(info->ScaleCurve)
                                       .OnComplete([self, landing, info] {
                                           if (self) self->BounceTargetPoint(*info);
                                           if (landing) landing->DestroyObject();
                                       }));
}

void CurrencyAnimationController::BounceTargetPoint(const CurrencyAnimationSettings& info) {
    // One pulse at a time: icons landing during a pulse add none of their own. A pulse cut short
    // (its counter gone) reads inactive, so it never blocks later ones.
    if (scaleTargetTween.IsActive()) return;
    eng::Transform* target = TargetCurrencyPoint();
    if (!target) return;
    eng::Ref<CurrencyAnimationController> self(this);
    scaleTargetTween =
        eng::Tween::Scale(*target, glm::vec3(info.TargetInteractScale), info.TargetInteractDuration)
            .SetEase(info.TargetInteractCurve)
            .OnComplete([self] {
                if (self) self->scaleTargetTween = eng::Tween{};
            });
}

}  // namespace ink
