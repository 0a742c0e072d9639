/*
 * Emits, moves and retires particles on the CPU. Each frame Update passes a time step to Simulate,
 * which ages and moves the live particles, drops the expired ones, then runs the emission clock,
 * where bursts and the steady rate both end in Spawn. Two flags steer this: emitting_ says that
 * new particles are due, while playing_ stays set until the last live one is gone, so a stopped
 * effect can fade out. Random numbers come from a state held by each system, seeded from a counter
 * kept per engine.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/app/EngineState.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
struct Seeds {
    std::uint64_t counter = 0x5EEDull;
};
std::uint64_t NextSeed() {
    // Seeds follow creation order from each engine's start, so a repeated run makes the same effects.
    return SplitMix(EngineState<Seeds>::Get().counter);
}
}  // namespace

ParticleSystem::Seed::Seed() : state(NextSeed()) {}

float ParticleSystem::NextFloat() {
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and rounding
    // can never produce 1.
    return static_cast<float>(SplitMix(rng_.state) >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::Between(glm::vec2 range) {
    return range.x + (range.y - range.x) * NextFloat();
}

void ParticleSystem::ForEachSystem(bool withChildren, void (*fn)(ParticleSystem&, ParticleStopBehavior),
                                   ParticleStopBehavior behavior) {
    if (!withChildren) {
        fn(*this, behavior);
        return;
    }
    for (auto* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps, behavior);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(
        withChildren,
        [](ParticleSystem& ps, ParticleStopBehavior) {
            // A system that is still emitting keeps its place in the cycle; one that has stopped
            // starts again from zero, with its old particles still alive.
            if (ps.emitting_) return;
            ps.playing_ = ps.emitting_ = true;
            ps.time_ = 0.0f;
            ps.emitDebt_ = 0.0f;
            ps.cycle_ = 0;
            ps.nextBurst_ = 0;
        },
        ParticleStopBehavior::StopEmitting);
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachSystem(
        withChildren,
        [](ParticleSystem& ps, ParticleStopBehavior b) {
            ps.emitting_ = false;
            if (b == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
            // Live particles keep playing_ set, since Simulate returns early without it and they
            // would freeze in place.
            if (ps.particles_.empty()) ps.playing_ = false;
        },
        behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(
        withChildren,
        [](ParticleSystem& ps, ParticleStopBehavior) {
            ps.particles_.clear();
            if (!ps.emitting_) ps.playing_ = false;
        },
        ParticleStopBehavior::StopEmitting);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
    // Lets Simulate move these particles even if Play was never called; emitting_ stays as it was,
    // so no cycle starts.
    if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::Spawn() {
    // At the cap a particle is dropped, not postponed: Simulate has already taken it off
    // emitDebt_.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    const float twoPi = glm::two_pi<float>();
    glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    auto randomDirection = [&] {
        const float z = NextFloat() * 2.0f - 1.0f, a = NextFloat() * twoPi;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape) {
        case ParticleShape::Point:
            dir = randomDirection();
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            dir = randomDirection();
            if (shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the ball.
            pos = dir * shapeRadius * std::cbrt(NextFloat());
            break;
        case ParticleShape::Cone: {
            const float a = NextFloat() * twoPi, r = shapeRadius * std::sqrt(NextFloat());
            pos = {r * std::cos(a), r * std::sin(a), 0.0f};
            const float tilt = glm::radians(coneAngle) * std::sqrt(NextFloat());
            const float b = NextFloat() * twoPi;
            dir = {std::sin(tilt) * std::cos(b), std::sin(tilt) * std::sin(b), std::cos(tilt)};
            break;
        }
    }
    Particle p;
    // The floor keeps age / lifetime finite in ColorOf and SizeOf.
    p.lifetime = std::max(1e-3f, Between(startLifetime));
    p.size = Between(startSize);
    p.color = startColor;
    const float speed = Between(startSpeed);
    if (simulateInWorldSpace) {
        p.position = glm::vec3(transform().localToWorldMatrix() * glm::vec4(pos, 1.0f));
        p.velocity = transform().rotation() * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || !playing_) return;
    const glm::vec3 gravity = glm::vec3(0.0f, -9.81f * gravityModifier, 0.0f);
    // Existing particles move before any are emitted, so new ones end this step at age 0 where
    // they were spawned.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    // nextBurst_ indexes this sorted copy; the public list keeps its order.
    std::vector<ParticleBurst> sorted = bursts;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.time < b.time; });
    const float cycleLength = std::max(0.01f, duration);
    float remaining = dt;
    while (remaining > 0.0f && emitting_) {
        // A step never crosses the end of a cycle: with duration 5 and time_ 4.9, a dt of 0.3
        // becomes 0.1, a restart, then 0.2.
        const float step = std::min(remaining, cycleLength - time_);
        while (nextBurst_ < sorted.size() && sorted[nextBurst_].time <= time_ + step) {
            Emit(sorted[nextBurst_].count);
            ++nextBurst_;
        }
        // The fraction carries over: at 10 per second and steps of 0.016 the debt grows by 0.16,
        // so the seventh step reaches 1.12, spawns one and keeps 0.12.
        emitDebt_ += std::max(0.0f, rateOverTime) * step;
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        for (int i = 0; i < due; ++i) Spawn();
        time_ += step;
        remaining -= step;
        if (time_ >= cycleLength - 1e-6f) {
            if (looping) {
                time_ = 0.0f;
                nextBurst_ = 0;
                ++cycle_;
            } else {
                time_ = cycleLength;
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!useColorOverLifetime) return p.color;
    return p.color * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
}

glm::vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    if (simulateInWorldSpace) return p.position;
    return glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1.0f));
}

void ParticleSystem::OnEnable() {
    // Children are left out because each system decides by its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace eng
