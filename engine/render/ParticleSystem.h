#pragma once
// A simple particle system: camera-facing soft dots emitted by bursts and by rate, each with a
// lifetime, a speed along the shape's direction, gravity, and colour and size over its life.
//
//   auto* sparks = object->AddComponent<eng::ParticleSystem>();
//   sparks->looping = false;
//   sparks->rateOverTime = 0;
//   sparks->bursts = {{0.0f, 30}};
//   sparks->colorOverLifetime = eng::Gradient(eng::Rgb(0xFFC93C), eng::Rgb(0xFFC93C, 0));
//   sparks->Play();
//
// Its random numbers come from its own generator (seeded per system), so effects never disturb
// the game's seeded random sequence.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class ParticleShape {
    Point,
    Sphere,      // anywhere in a sphere, moving outwards
    Hemisphere,  // the upper half (+y), moving outwards
    Cone,        // out of a disc along the object's forward (+z), spread by coneAngle
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.0f;  // seconds after Play within each cycle
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color{1.0f};
};

class ParticleSystem : public Renderer {
public:
    ENG_COMPONENT(ParticleSystem)

    // Main settings.
    float duration = 5.0f;  // length of one cycle
    bool looping = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 1.0f};  // min, max seconds
    glm::vec2 startSpeed{2.0f, 2.0f};
    glm::vec2 startSize{0.2f, 0.2f};
    Color startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
    int maxParticles = 500;
    bool simulateInWorldSpace = true;  // false: particles move with the object
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees
    // Over the lifetime (t = age / lifetime).
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;              // multiplies the start colour
    glm::vec2 sizeOverLifetime{1.0f, 1.0f};  // size factor at birth and at death
    // Null draws soft unlit dots; the material's colour multiplies the particles'.
    std::shared_ptr<Material> material;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by dt seconds (called every frame; tests may call it directly).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }  // emitting or still has live particles
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle now, with the over-lifetime settings applied.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Where a particle is drawn in world space (local particles follow the object).
    glm::vec3 WorldPositionOf(const Particle& p) const;

    void OnEnable() override;
    void Update() override;

private:
    float NextFloat();  // [0, 1)
    float Between(glm::vec2 range);
    void Spawn();
    void ForEachSystem(bool withChildren, void (*fn)(ParticleSystem&, ParticleStopBehavior),
                       ParticleStopBehavior behavior);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    int cycle_ = 0;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    // Copies (clones) draw a fresh seed, so cloned effects do not repeat each other.
    struct Seed {
        Seed();
        Seed(const Seed&) : Seed() {}
        Seed& operator=(const Seed&) { return *this; }
        std::uint64_t state;
    };
    Seed rng_;
};

}  // namespace eng
