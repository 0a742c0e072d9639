/*
 * Assembles particle effects from scene objects, in code instead of from authored assets. One-shot
 * effects start from a common burst setup and then set their own shape, speed, size and colours,
 * while the fire is a continuous emitter. The hit sparks and the upgrade sparkle are sources wired
 * to an EffectSpawner, which is what plays them; the confetti is played by switching its root on.
 * Effects that must keep their pace in slow motion ask for unscaled time, either on the system or
 * through the spawner's info.
 */
#include "content/fx/EffectPrefabs.h"

#include "engine/render/Color.h"
#include "engine/render/Gradient.h"
#include "engine/resources/Resources.h"
#include "src/fx/EffectSpawner.h"
#include "src/fx/EffectsManager.h"
#include "src/fx/ParticleSpawner.h"
#include "src/fx/WinConfetti.h"

namespace ink {

namespace {

// The common base of the one-shot effects. With a rate of zero, the single burst at time 0 is the
// whole emission, so count is also the number of particles per play. Colour over lifetime is
// already switched on here, so a caller has to supply the gradient.
eng::ParticleSystem* Burst(eng::GameObject& object, int count) {
    auto* system = object.AddComponent<eng::ParticleSystem>();
    system->looping = false;
    system->playOnAwake = false;
    system->rateOverTime = 0.0f;
    system->bursts = {{0.0f, count}};
    system->useColorOverLifetime = true;
    return system;
}

eng::GameObject* Child(eng::Scene& scene, eng::Transform* parent, const char* name, glm::vec3 local) {
    eng::GameObject* object = scene.CreateObject(name, parent);
    object->transform().SetLocalPosition(local);
    return object;
}

}  // namespace

// Must run before the manager is asked for by its template name; the object itself is made when
// the template is instantiated.
void RegisterEffectPrefabs() {
    eng::Resources::RegisterTemplate("Prefabs/EffectsManager", [](eng::Scene& scene, eng::Transform* parent) {
        eng::GameObject* object = scene.CreateObject("EffectsManager", parent);
        object->AddComponent<EffectsManager>();
        return object;
    });
}

// The root carries the spawner components and the sparks sit on a child, so the source stays
// separate from the object that plays it. The EffectSpawner is filled in first because the
// ParticleSpawner is then handed a pointer to it.
eng::GameObject* BuildHitParticles(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject("HitParticles", parent);
    // Short white-hot sparks fading to the coin gold: they read against sky, platform and both
    // fighters' colours, and are gone before the next hit of the same weapon.
    eng::GameObject* source = Child(scene, &root->transform(), "HitSparks", glm::vec3(0.0f));
    auto* sparks = Burst(*source, 30);
    sparks->duration = 0.5f;
    sparks->shape = eng::ParticleShape::Sphere;
    sparks->shapeRadius = 0.05f;
    sparks->startLifetime = {0.25f, 0.45f};
    sparks->startSpeed = {3.0f, 6.0f};
    sparks->startSize = {0.12f, 0.22f};
    sparks->gravityModifier = 0.6f;
    sparks->colorOverLifetime = eng::Gradient(
        {{0.0f, eng::Rgb(0xFFFFFF)}, {0.3f, eng::Rgb(0xFFC93C)}, {1.0f, eng::Rgb(0xFF924C, 0.0f)}});
    sparks->sizeOverLifetime = {1.0f, 0.3f};
    auto* spawner = root->AddComponent<EffectSpawner>();
    spawner->info.SourceEffect = sparks;
    // Longer than the sparks need: they all leave at time 0 and the longest lives 0.45 s.
    spawner->info.LifeTime = 1.0f;
    // A hard hit slows time down; the sparks should not hang in the air for seconds.
    spawner->info.IsUnscaled = true;
    spawner->info.UseSourceTransform = false;
    root->AddComponent<ParticleSpawner>()->spawner = spawner;
    return root;
}

void BuildPerfectFire(eng::Scene& scene, eng::GameObject& fireRoot) {
    // Camera space: 3 m ahead the portrait view is about 3.5 m tall and 1.9 m wide; the flames stand
    // in the lower corners, clear of the fighters in the middle.
    for (float side : {-1.0f, 1.0f}) {
        // The side mirrors the column: x is -0.85 or 0.85, which is 0.1 m inside the view's half
        // width of 0.95, and y = -1.7 is just above the lower edge at about -1.75.
        eng::GameObject* column = Child(scene, &fireRoot.transform(), side < 0 ? "FlameLeft" : "FlameRight",
                                        {0.85f * side, -1.7f, 3.0f});
        auto* flame = column->AddComponent<eng::ParticleSystem>();
        flame->looping = true;
        flame->playOnAwake = true;
        // Particles move with their column, so a moving camera does not leave the flames behind.
        flame->simulateInWorldSpace = false;
        flame->useUnscaledTime = true;  // drawing runs in slow motion
        flame->rateOverTime = 45.0f;
        flame->shape = eng::ParticleShape::Hemisphere;
        flame->shapeRadius = 0.18f;
        flame->startLifetime = {0.5f, 0.8f};
        flame->startSpeed = {0.6f, 1.2f};
        flame->startSize = {0.14f, 0.24f};
        flame->gravityModifier = -0.12f;  // hot air rises
        flame->useColorOverLifetime = true;
        flame->colorOverLifetime = eng::Gradient(
            {{0.0f, eng::Rgb(0xFFE066)}, {0.4f, eng::Rgb(0xFF924C, 0.9f)}, {1.0f, eng::Rgb(0xFF595E, 0.0f)}});
        flame->sizeOverLifetime = {1.0f, 0.4f};
        // Room to spare: 45 a second living at most 0.8 s makes about 36 alive at once.
        flame->maxParticles = 80;
    }
}

// Five systems of 28 pieces each, 140 in all, spread in a row across the root.
eng::GameObject* BuildWinConfetti(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject("WinConfetti", parent);
    root->AddComponent<WinConfetti>();
    // The bright colours of the game, each its own system since a system has one start colour.
    const std::uint32_t colours[] = {0xFFC93C, 0xB15EFF, 0x3A86FF, 0xFF595E, 0x8AC926};
    int index = 0;
    for (std::uint32_t colour : colours) {
        // Even steps centred on the root: indices 0 to 4 give -0.9, -0.45, 0, 0.45 and 0.9. A
        // sixth colour would need a smaller step to keep the row centred.
        const float x = -0.9f + 0.45f * static_cast<float>(index++);
        eng::GameObject* piece = Child(scene, &root->transform(), "Confetti", {x, 0.0f, 0.0f});
        auto* confetti = Burst(*piece, 28);
        confetti->duration = 3.0f;
        confetti->useUnscaledTime = true;
        confetti->shape = eng::ParticleShape::Hemisphere;
        confetti->shapeRadius = 0.3f;
        confetti->startLifetime = {2.0f, 3.0f};
        confetti->startSpeed = {1.5f, 3.0f};
        confetti->startSize = {0.11f, 0.17f};
        confetti->startColor = eng::Rgb(colour);
        confetti->gravityModifier = 0.12f;
        // White throughout, so the start colour shows unchanged; only the alpha moves, fading over
        // the last fifth of a piece's life.
        confetti->colorOverLifetime = eng::Gradient(
            {{0.0f, eng::Rgb(0xFFFFFF)}, {0.8f, eng::Rgb(0xFFFFFF)}, {1.0f, eng::Rgb(0xFFFFFF, 0.0f)}});
    }
    // Switched off last, when the pieces are complete; as children they go on and off with the
    // root.
    root->SetActive(false);
    return root;
}

// The spawner goes on the fighter itself and the sparkle on a child, so both live as long as the
// fighter. Each call adds another pair, so call it once per fighter and keep the returned pointer
// to play the effect.
EffectSpawner* BuildUpgradeEffect(eng::Scene& scene, eng::GameObject& fighter) {
    eng::GameObject* source = Child(scene, &fighter.transform(), "UpgradeSparkle", {0.0f, 0.1f, 0.0f});
    auto* sparkle = Burst(*source, 40);
    sparkle->duration = 1.2f;
    sparkle->shape = eng::ParticleShape::Hemisphere;
    sparkle->shapeRadius = 0.45f;
    sparkle->startLifetime = {0.8f, 1.2f};
    sparkle->startSpeed = {0.4f, 0.9f};
    sparkle->startSize = {0.08f, 0.14f};
    // Negative gravity makes the sparkle drift upwards instead of falling.
    sparkle->gravityModifier = -0.15f;
    sparkle->colorOverLifetime = eng::Gradient(
        {{0.0f, eng::Rgb(0xFFFFFF)}, {0.3f, eng::Rgb(0xFFC93C)}, {1.0f, eng::Rgb(0xFFC93C, 0.0f)}});
    auto* spawner = fighter.AddComponent<EffectSpawner>();
    spawner->info.SourceEffect = sparkle;
    // Covers the longest particle life of 1.2 s with time to spare.
    spawner->info.LifeTime = 2.0f;
    spawner->info.IsUnscaled = true;
    return spawner;
}

}  // namespace ink
