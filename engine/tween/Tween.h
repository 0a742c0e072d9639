#pragma once
// Tween: a handle to one running tween, and the calls that start tweens.
//
//   eng::Tween::MoveX(icon, target.x, 0.6f).SetEase(settings.XTransformCurve);
//   pulse = eng::Tween::Scale(counter, 1.2f, 0.2f).OnComplete([this] { pulse = {}; });
//   eng::Tween::Value(shown, total, 0.5f, [this](int v) { SetText(v); }).SetLink(*this);
//
// A tween starts from its start value when its delay is over (getter and transform tweens read it
// then), moves by the engine's scaled delta (or the real one with SetUnscaled), and on reaching its
// end applies the ease at 1, runs OnUpdate and then OnComplete once. Tweens of a transform end
// quietly (no callbacks) once its object is destroyed; SetLink does the same for any object or
// component, and a tween whose callbacks touch a component should be linked to it.
//
// A handle is a plain id: copying it is free, it reads inactive once the tween has finished or been
// killed, and every call on an inactive or empty handle does nothing. The setters return the handle,
// so calls chain; set them in the frame the tween is made (it first moves next frame).
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ValueDriver.h"

namespace eng {

class Component;
class GameObject;
class Transform;

class Tween {
public:
    // The ease of a tween that names none.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    Tween() = default;  // none

    // --- Starting tweens. Durations and delays are seconds; a negative or non-finite one is logged
    // and read as 0. Without an engine nothing starts and the handle is empty.

    // A value from `from` to `to` (float, int, glm::vec2/3/4), each step handed to setter(T).
    template <TweenValue T, typename Setter>
    static Tween Value(T from, T to, float duration, Setter&& setter) {
        return Start(std::make_unique<ValueDriver<T>>(
                         nullptr, std::function<void(T)>(std::forward<Setter>(setter)), from, to),
                     duration);
    }
    // Any value through a getter (read when the tween begins) and a setter.
    template <TweenValue T, typename Getter, typename Setter>
    static Tween To(Getter&& getter, Setter&& setter, T to, float duration) {
        return Start(
            std::make_unique<ValueDriver<T>>(std::function<T()>(std::forward<Getter>(getter)),
                                             std::function<void(T)>(std::forward<Setter>(setter)), T{}, to),
            duration);
    }

    // World position, whole or one axis (the other axes are left as they are each step).
    static Tween Move(Transform& transform, const glm::vec3& to, float duration);
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    static Tween MoveZ(Transform& transform, float to, float duration);
    // Local position, whole or one axis.
    static Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
    static Tween LocalMoveX(Transform& transform, float to, float duration);
    static Tween LocalMoveY(Transform& transform, float to, float duration);
    static Tween LocalMoveZ(Transform& transform, float to, float duration);
    // Local scale; the float form scales all three axes to the same value.
    static Tween Scale(Transform& transform, const glm::vec3& to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    // Local Euler angles in degrees, taken the long way when asked (0 -> 360 is a full turn).
    static Tween LocalRotate(Transform& transform, const glm::vec3& toDegrees, float duration);

    // --- Settings.
    Tween SetEase(const Curve& ease) const;  // a named Ease converts to a Curve
    Tween SetDelay(float seconds) const;
    Tween SetUnscaled(bool unscaled = true) const;           // real time: runs on at time scale 0
    Tween SetLink(GameObject& object) const;                 // ends quietly when it is destroyed
    Tween SetLink(Component& component) const;               // ... or its object is
    Tween OnUpdate(std::function<void()> callback) const;    // after every step; replaces
    Tween OnComplete(std::function<void()> callback) const;  // once at the end; replaces

    // --- State.
    bool IsActive() const;
    // Stops the tween; with complete it first jumps to the end and runs OnUpdate (unless that is
    // what is calling) and OnComplete. A tween whose target is gone just stops.
    void Kill(bool complete = false) const;

    bool empty() const { return id_ == 0; }
    std::uint64_t id() const { return id_; }
    bool operator==(const Tween& other) const = default;

private:
    explicit Tween(std::uint64_t id) : id_(id) {}
    static Tween Start(std::unique_ptr<TweenDriver> driver, float duration);
    static Tween OfTransform(Transform& transform, std::unique_ptr<TweenDriver> driver, float duration);

    std::uint64_t id_ = 0;
};

}  // namespace eng
