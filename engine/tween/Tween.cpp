/*
 * Builds the drivers behind each kind of tween and carries out the calls made on a handle.
 * Starting a tween wraps a getter and a setter in a ValueDriver, hands it to the current
 * TweenSystem and returns the new id as a handle. The transform tweens go through OfTransform,
 * which adds a link to the object. Each later setting looks the entry up again by id, so a stale
 * handle finds nothing and changes nothing.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {

// A result of 0 is a valid duration: the first step then finishes the tween before any division by
// it.
float Seconds(float s, const char* what) {
    if (std::isfinite(s) && s >= 0.0f) return s;
    Log::Warning("Tween: {} {} is not a time; using 0", what, s);
    return 0.0f;
}

// Null for an empty handle, a finished or killed tween, or no system. Use the pointer at once and
// do not store it, since the system frees entries after they end.
TweenSystem::Entry* Running(std::uint64_t id) {
    auto* system = TweenSystem::Current();
    return id && system ? system->Find(id) : nullptr;
}

// The values index the components of a glm::vec3.
enum class Axis { X = 0, Y = 1, Z = 2 };

template <typename Get, typename Set>
std::unique_ptr<TweenDriver> Vec3Driver(Get get, Set set, const glm::vec3& to) {
    // The zero start is a placeholder: with a getter set, Begin replaces it before the first
    // Apply.
    return std::make_unique<ValueDriver<glm::vec3>>(get, set, glm::vec3(0.0f), to);
}

// One axis of a position; the other two are read fresh each step so two axis tweens can share it.
std::unique_ptr<TweenDriver> AxisDriver(Transform& t, bool world, Axis axis, float to) {
    const int i = static_cast<int>(axis);
    // The lambda returns a float by value, so no reference into a temporary vector escapes.
    auto get = [&t, world, i] { return (world ? t.position() : t.localPosition())[i]; };
    auto set = [&t, world, i](float v) {
        glm::vec3 p = world ? t.position() : t.localPosition();
        p[i] = v;
        if (world)
            t.SetPosition(p);
        else
            t.SetLocalPosition(p);
    };
    return std::make_unique<ValueDriver<float>>(get, set, 0.0f, to);
}

}  // namespace

Tween Tween::Start(std::unique_ptr<TweenDriver> driver, float duration) {
    auto* system = TweenSystem::Current();
    // On this path the driver is destroyed with its unique_ptr and the caller gets an empty
    // handle, on which chained settings do nothing.
    if (!system) {
        Log::Error("Tween: no engine is running; the tween does not start");
        return {};
    }
    return Tween(system->Add(std::move(driver), Seconds(duration, "duration"), Curve(kDefaultEase)));
}

// The driver keeps a plain reference to the transform; the link ends the tween before the object goes.
Tween Tween::OfTransform(Transform& transform, std::unique_ptr<TweenDriver> driver, float duration) {
    return Start(std::move(driver), duration).SetLink(transform.gameObject());
}

// The lambdas capture the transform itself, not the parameter, so they stay valid after this call
// while the transform lives. Every step writes all three axes; if a MoveX runs on the same
// transform, the tween started later has the last word on x.
Tween Tween::Move(Transform& t, const glm::vec3& to, float duration) {
    auto get = [&t] { return t.position(); };
    auto set = [&t](glm::vec3 p) { t.SetPosition(p); };
    return OfTransform(t, Vec3Driver(get, set, to), duration);
}
Tween Tween::MoveX(Transform& t, float to, float d) {
    return OfTransform(t, AxisDriver(t, true, Axis::X, to), d);
}
Tween Tween::MoveY(Transform& t, float to, float d) {
    return OfTransform(t, AxisDriver(t, true, Axis::Y, to), d);
}
Tween Tween::MoveZ(Transform& t, float to, float d) {
    return OfTransform(t, AxisDriver(t, true, Axis::Z, to), d);
}

Tween Tween::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    auto get = [&t] { return t.localPosition(); };
    auto set = [&t](glm::vec3 p) { t.SetLocalPosition(p); };
    return OfTransform(t, Vec3Driver(get, set, to), duration);
}
Tween Tween::LocalMoveX(Transform& t, float to, float d) {
    return OfTransform(t, AxisDriver(t, false, Axis::X, to), d);
}
Tween Tween::LocalMoveY(Transform& t, float to, float d) {
    return OfTransform(t, AxisDriver(t, false, Axis::Y, to), d);
}
Tween Tween::LocalMoveZ(Transform& t, float to, float d) {
    return OfTransform(t, AxisDriver(t, false, Axis::Z, to), d);
}

Tween Tween::Scale(Transform& t, const glm::vec3& to, float duration) {
    auto get = [&t] { return t.localScale(); };
    auto set = [&t](glm::vec3 s) { t.SetLocalScale(s); };
    return OfTransform(t, Vec3Driver(get, set, to), duration);
}
Tween Tween::Scale(Transform& t, float to, float duration) {
    // Each axis still travels from its own start: from (1, 2, 1) to 1.2, the halfway point is
    // (1.1, 1.6, 1.1).
    return Scale(t, glm::vec3(to), duration);
}

// Blends the three angles as plain numbers, with no shortest path: from 350 to 10 the object turns
// back through 180, not forward across 360.
Tween Tween::LocalRotate(Transform& t, const glm::vec3& toDegrees, float duration) {
    auto get = [&t] { return t.localEulerAngles(); };
    auto set = [&t](glm::vec3 e) { t.SetLocalEulerAngles(e); };
    return OfTransform(t, Vec3Driver(get, set, toDegrees), duration);
}

Tween Tween::SetEase(const Curve& ease) const {
    // Elapsed time is kept, so a change in mid-run can make the value jump: halfway through,
    // OutQuad reads 0.75 and Linear 0.5.
    if (auto* e = Running(id_)) e->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Replaces the remaining delay. On a tween already moving it acts as a pause, after which the
    // tween goes on from its elapsed time without reading its start again.
    if (auto* e = Running(id_)) e->delay = Seconds(seconds, "delay");
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    // The choice of clock also governs how the delay counts down.
    if (auto* e = Running(id_)) e->unscaled = unscaled;
    return *this;
}

Tween Tween::SetLink(GameObject& object) const {
    // Links add up, and the tween ends as soon as one of them is gone.
    if (auto* e = Running(id_)) e->links.push_back({Ref<GameObject>(&object), {}});
    return *this;
}

Tween Tween::SetLink(Component& component) const {
    if (auto* e = Running(id_)) e->links.push_back({{}, Ref<Component>(&component)});
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (auto* e = Running(id_)) {
        e->onUpdate = std::move(callback);
        // RunUpdate moves the callback out while it runs and puts it back only if this count is
        // unchanged. Without the increment, a callback that replaces or clears itself would be
        // restored over the new one.
        ++e->updateVersion;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    // Has no effect from the tween's own last OnUpdate, because by then the entry is no longer
    // found.
    if (auto* e = Running(id_)) e->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    // A tween still waiting out its delay counts as active; inside its own OnComplete it already
    // reads inactive.
    return Running(id_) != nullptr;
}

void Tween::Kill(bool complete) const {
    // With complete, the setter and the callbacks run inside this call, before it returns.
    if (auto* system = TweenSystem::Current(); system && id_) system->Kill(id_, complete);
}

}  // namespace eng
