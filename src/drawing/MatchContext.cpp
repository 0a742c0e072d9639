/*
 * Forwards requests to replaceable hooks held in the engine's state and supplies a fallback where
 * a hook is empty. A setter replaces the previous hook outright, so there is one provider for a
 * service at a time, and the hooks are looked up again on each call, so a change applies from the
 * next one.
 */
#include "src/drawing/MatchContext.h"

#include <memory>
#include <optional>

#include "engine/app/EngineState.h"

namespace ink {

namespace {

struct Hooks {
    std::function<const GameSettings*()> settings;
    std::function<GameStates()> state;
    std::function<void()> vibrate;
    std::function<void(const glm::vec3&)> hitParticle;
    std::optional<GameSettings> loaded;  // the stand-in, read once
};

Hooks& hooks() {
    return eng::EngineState<Hooks>::Get();
}

}  // namespace

const GameSettings& MatchContext::Settings() {
    Hooks& h = hooks();
    if (h.settings)
        if (const GameSettings* s = h.settings()) return *s;
    // Loaded on first need and kept, so later calls return the same object. Defaults are stored if
    // loading fails, and the load is not repeated.
    if (!h.loaded) h.loaded = GameSettings::Load().value_or(GameSettings{});
    return *h.loaded;
}

GameStates MatchContext::GameState() {
    Hooks& h = hooks();
    return h.state ? h.state() : GameStates::Menu;
}

void MatchContext::Vibrate() {
    if (auto& f = hooks().vibrate) f();
}

Event<const WeaponHit&>& MatchContext::OnWeaponHit() {
    static Event<const WeaponHit&> event;
    return event;
}

void MatchContext::SpawnHitParticle(const glm::vec3& point) {
    if (auto& f = hooks().hitParticle) f(point);
}

void MatchContext::SetSettingsSource(std::function<const GameSettings*()> source) {
    hooks().settings = std::move(source);
}
void MatchContext::SetGameStateSource(std::function<GameStates()> source) {
    hooks().state = std::move(source);
}
void MatchContext::SetVibrate(std::function<void()> vibrate) {
    hooks().vibrate = std::move(vibrate);
}
void MatchContext::SetHitParticle(std::function<void(const glm::vec3&)> spawn) {
    hooks().hitParticle = std::move(spawn);
}

}  // namespace ink
