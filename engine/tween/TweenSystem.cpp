#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Float deltas summed over a frame sequence fall a hair short of round durations.
constexpr double kEpsilon = 1e-5;

// Runs a callback that may replace or clear itself through a handle while it runs.
void RunUpdate(TweenSystem::Entry& e) {
    if (!e.onUpdate) return;
    const unsigned version = e.updateVersion;
    auto fn = std::move(e.onUpdate);
    e.onUpdate = nullptr;
    fn();
    if (e.updateVersion == version) e.onUpdate = std::move(fn);
}
}  // namespace

bool TweenSystem::Link::Gone() const {
    if (object.Lock() == nullptr && component.Lock() == nullptr) return true;
    if (auto* o = object.Get(); o && o->destroyed()) return true;
    if (auto* c = component.Get(); c && (c->destroyed() || c->gameObject().destroyed())) return true;
    return false;
}

bool TweenSystem::Entry::TargetGone() const {
    return std::any_of(links.begin(), links.end(), [](const Link& l) { return l.Gone(); });
}

TweenSystem*& TweenSystem::Instance() {
    static TweenSystem* instance = nullptr;
    return instance;
}

TweenSystem::TweenSystem() {
    if (!Instance()) Instance() = this;
}

TweenSystem::~TweenSystem() {
    if (Instance() == this) Instance() = nullptr;
}

TweenSystem::TweenId TweenSystem::NextId() {
    // For the program, not the engine: a handle kept from an old engine never matches a new tween.
    static TweenId next = 1;
    return next++;
}

TweenSystem* TweenSystem::Current() {
    return Instance();
}

void TweenSystem::BeginFrame() {
    Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

TweenSystem::TweenId TweenSystem::Add(std::unique_ptr<TweenDriver> driver, float duration,
                                      const Curve& ease) {
    auto e = std::make_unique<Entry>();
    e->id = NextId();
    e->driver = std::move(driver);
    e->duration = duration;
    e->ease = ease;
    active_[e->id] = e.get();
    entries_.push_back(std::move(e));
    return entries_.back()->id;
}

TweenSystem::Entry* TweenSystem::Find(TweenId id) {
    auto it = active_.find(id);
    return it == active_.end() ? nullptr : it->second;
}

void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
    ++depth_;
    // Tweens started by callbacks during this pass wait for the next one.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.active) continue;
        if (e.TargetGone()) {
            Drop(e);
            continue;
        }
        double delta = e.unscaled ? unscaledDelta : scaledDelta;
        if (e.delay > 0.0) {
            e.delay -= delta;
            if (e.delay > kEpsilon) continue;
            delta = std::max(0.0, -e.delay);  // the rest of this frame counts toward the tween
            e.delay = 0.0;
        }
        Step(e, delta);
    }
    --depth_;
    Compact();
}

void TweenSystem::Step(Entry& e, double delta) {
    if (!e.started) {
        e.started = true;
        e.driver->Begin();
    }
    e.elapsed += delta;
    if (e.elapsed >= e.duration - kEpsilon) {
        Finish(e);
        return;
    }
    e.driver->Apply(e.ease.Evaluate(static_cast<float>(e.elapsed / e.duration)));
    if (e.active) RunUpdate(e);
}

// From here on the tween reads as finished, so a kill from its own callbacks does nothing.
void TweenSystem::Finish(Entry& e) {
    Drop(e);
    ++depth_;
    if (!e.started) {
        e.started = true;
        e.driver->Begin();
    }
    e.driver->Apply(e.ease.Evaluate(1.0f));
    RunUpdate(e);
    if (auto done = std::move(e.onComplete)) done();
    --depth_;
}

void TweenSystem::Drop(Entry& e) {
    e.active = false;
    active_.erase(e.id);
}

void TweenSystem::Kill(TweenId id, bool complete) {
    Entry* e = Find(id);
    if (!e) return;
    if (complete && !e->TargetGone())
        Finish(*e);
    else
        Drop(*e);
}

void TweenSystem::Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->active; });
}

}  // namespace eng
