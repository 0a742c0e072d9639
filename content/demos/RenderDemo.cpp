/*
 * Builds a showcase scene and runs it either in a window or headless. BuildRenderDemo adds the
 * camera, light, arena, fighters, pointer line, sparkles and music to a given scene, and passes
 * the parts that are to move to a RenderDemoController. RunRenderDemo owns the engine: it sets up
 * the output, registers the sprites, builds the scene, steps it and can save a screenshot at the
 * end. If the ragdoll prefab is registered the fighters are ragdolls, otherwise figures put
 * together here from capsules and spheres.
 */
#include "content/demos/RenderDemo.h"

#include <cstdio>
#include <glm/gtc/constants.hpp>

#include "content/art/GameSprites.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CodeSprites.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ViewMath.h"
#include "engine/resources/Resources.h"
#include "engine/window/WindowedPlatform.h"

namespace ink {

namespace {

using eng::Rgb;

// Position, angles and scale are all local to the parent, so a part follows whatever its parent
// does. The mesh and material are shared, which lets many parts use the same one.
eng::GameObject* Part(eng::Scene& scene, const std::string& name, eng::Transform* parent,
                      std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                      glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0),
                      glm::vec3 scale = glm::vec3(1)) {
    auto* go = scene.CreateObject(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(eulerDegrees);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return go;
}

// Plain pointers to objects the scene created. The body and the arm are kept apart from the root
// so that each can be moved without moving the figure's place on the ground.
struct Figure {
    eng::GameObject* root;
    eng::GameObject* body;
    eng::GameObject* weaponArm;
};

// A capsule fighter about 1.76 m tall facing +z (rotated by yaw), with eyes and a soft shadow.
Figure MakeFigure(eng::Scene& scene, const std::string& name, glm::vec3 at, float yaw,
                  std::shared_ptr<eng::Material> skin) {
    // Made once and used by all figures; each part gets its proportions from its scale.
    static const auto capsule = eng::MakeCapsuleMesh(0.5f, 2.0f, 20, 6);
    static const auto sphere = eng::MakeSphereMesh(0.5f, 24, 14);
    auto white = eng::Material::Create("Eye", Rgb(0xFFFFFF));
    auto pupil = eng::Material::Create("Pupil", Rgb(0x1D3557));
    Figure f;
    f.root = scene.CreateObject(name);
    f.root->transform().SetPosition(at);
    f.root->transform().SetLocalEulerAngles({0, yaw, 0});
    // The shadow sits on the root and not on the body, so moving the body leaves it in place.
    auto* shadow = f.root->AddComponent<eng::BlobShadow>();
    shadow->radius = 0.55f;
    shadow->opacity = 0.4f;
    f.body = scene.CreateObject("Body", &f.root->transform());
    eng::Transform* b = &f.body->transform();
    Part(scene, "LegL", b, capsule, skin, {0.14f, 0.42f, 0}, {0, 0, 4}, {0.26f, 0.44f, 0.26f});
    Part(scene, "LegR", b, capsule, skin, {-0.14f, 0.42f, 0}, {0, 0, -4}, {0.26f, 0.44f, 0.26f});
    Part(scene, "Torso", b, capsule, skin, {0, 1.12f, 0}, {0, 0, 0}, {0.52f, 0.42f, 0.42f});
    // The sphere's radius of 0.5 scaled by 0.4 is 0.2, so the head's top is at 1.56 + 0.2 = 1.76.
    Part(scene, "Head", b, sphere, skin, {0, 1.56f, 0.02f}, {0, 0, 0}, glm::vec3(0.4f));
    for (float side : {-1.0f, 1.0f}) {
        Part(scene, "Eye", b, sphere, white, {side * 0.08f, 1.6f, 0.17f}, {}, glm::vec3(0.1f));
        // The eye reaches forward to 0.17 + 0.05 = 0.22 and the pupil to 0.215 + 0.025 = 0.24, so
        // the pupil shows in front of the white.
        Part(scene, "Pupil", b, sphere, pupil, {side * 0.08f, 1.6f, 0.215f}, {}, glm::vec3(0.05f));
    }
    Part(scene, "ArmL", b, capsule, skin, {0.33f, 1.08f, 0}, {0, 0, 12}, {0.16f, 0.34f, 0.16f});
    // The weapon arm turns about the shoulder; its hand holds the weapon.
    f.weaponArm = scene.CreateObject("WeaponArm", b);
    f.weaponArm->transform().SetLocalPosition({-0.33f, 1.3f, 0});
    // Turned 90 degrees about x, the capsule lies along z, and its offset places most of it in
    // front of the shoulder.
    Part(scene, "ArmR", &f.weaponArm->transform(), capsule, skin, {0, 0, 0.22f}, {90, 0, 0},
         {0.16f, 0.3f, 0.16f});
    return f;
}

// The stroke's points are in the arm's space and run forward along z. The offset of 0.48 moves the
// stroke's origin out to the hand, so turning the arm swings the weapon with it.
void AddWeapon(eng::Scene& scene, eng::Transform* arm, const std::vector<glm::vec3>& stroke, float radius,
               glm::vec4 colour) {
    auto* w = Part(scene, "Weapon", arm, eng::MakeTubeMesh(stroke, radius, 12, true),
                   eng::Material::Create("Weapon", colour), {0, 0, 0.48f});
    (void)w;
}

}  // namespace

RenderDemoScene BuildRenderDemo(eng::Scene& scene) {
    eng::Scene::BuildScope build(scene);
    RenderDemoScene out;

    // Camera at the side of the arena, looking across it.
    auto* camObject = scene.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    const glm::vec3 eye(17.0f, 6.8f, 0.0f), lookAt(0.0f, 0.4f, 0.0f);
    camObject->transform().SetPosition(eye);
    // The rotation comes from the direction between the two points, so moving either one keeps the
    // camera aimed.
    camObject->transform().SetRotation(eng::LookRotation(lookAt - eye));
    out.camera = camObject->AddComponent<eng::Camera>();
    out.camera->fieldOfView = 40.0f;

    auto* sun = scene.CreateObject("Sun");
    sun->transform().SetRotation(eng::LookRotation({-0.5f, -1.0f, -0.35f}));
    sun->AddComponent<eng::DirectionalLight>()->intensity = 0.7f;

    // The platform: sand-coloured top, darker sides; the abyss below fades into the sky.
    static const auto box = eng::MakeBoxMesh();
    auto* arena = scene.CreateObject("Arena");
    // The sides span y from -0.90 to -0.04 and the top from -0.06 to 0, so the two overlap by
    // 0.02. The top is also 0.04 wider, which keeps their vertical faces from lying in the same
    // plane and flickering. The walking surface is y = 0, where the fighters are placed.
    Part(scene, "PlatformSides", &arena->transform(), box,
         eng::Material::Create("PlatformSides", Rgb(0xC9A66B)), {0, -0.47f, 0}, {}, {3.6f, 0.86f, 7.2f});
    Part(scene, "PlatformTop", &arena->transform(), box, eng::Material::Create("PlatformTop", Rgb(0xF4E3C1)),
         {0, -0.03f, 0}, {}, {3.64f, 0.06f, 7.24f});
    for (float z : {-3.62f, 3.62f})
        Part(scene, "Edge", &arena->transform(), box, eng::Material::Create("Edge", Rgb(0xFF595E)),
             {0, 0.005f, z}, {}, {3.66f, 0.08f, 0.06f});
    // The death zone: far behind and below the platform, dark at the bottom and fading into the sky.
    auto* abyss = scene.CreateObject("DeathZone", &arena->transform())->AddComponent<eng::LineRenderer>();
    // One very wide vertical line serves as a backdrop: opaque at y = -60 and fully transparent at
    // y = -1. The low sorting order puts it behind the other sorted drawing.
    abyss->SetPositions({{-40, -60, 0}, {-40, -16, 0}, {-40, -1, 0}});
    abyss->startWidth = abyss->endWidth = 400.0f;
    abyss->startColor = Rgb(0x2B2D42);
    abyss->endColor = Rgb(0x2B2D42, 0.0f);
    abyss->sortingOrder = -100;
    if (eng::Resources::HasTemplate("Prefabs/Ragdoll")) {
        // The ragdolls need ground to stand on.
        arena->AddComponent<eng::BoxCollider>()->SetSize({3.6f, 0.9f, 7.2f});
    }

    // Fighters: the ragdolls when they exist, capsule figures otherwise.
    auto player = eng::Material::Create("Player", Rgb(0x3A86FF));
    auto bot = eng::Material::Create("Bot", Rgb(0xFF595E));
    auto* controllerObject = scene.CreateObject("Demo");
    auto* controller = controllerObject->AddComponent<RenderDemoController>();
    controller->camera = out.camera;
    if (eng::Resources::HasTemplate("Prefabs/Ragdoll")) {
        // The two stand at opposite ends and face each other: the one at z = 1.6 looks along -z,
        // the other along +z.
        for (float z : {1.6f, -1.6f}) {
            if (auto* r = eng::Resources::Instantiate("Prefabs/Ragdoll")) {
                r->transform().SetPosition({0, 0, z});
                r->transform().SetRotation(eng::LookRotation({0, 0, z > 0 ? -1.0f : 1.0f}));
            }
        }
    } else {
        // Seen from +x, +z is the left of the screen: the player stands on the left.
        Figure you = MakeFigure(scene, "Player", {0, 0, 1.5f}, 180.0f, player);
        Figure them = MakeFigure(scene, "Bot", {0, 0, -1.5f}, 0.0f, bot);
        // The player's weapon is a drawn stroke turned into a tube; the bot holds a plain stick.
        std::vector<glm::vec3> stroke;
        // 25 points of a sine over one and a quarter turns, 1.2 long. At t = 0.2 the angle is a
        // quarter turn, so the first crest is 0.35 high at z = 0.24.
        for (int i = 0; i <= 24; ++i) {
            const float t = static_cast<float>(i) / 24.0f;
            stroke.push_back({0.0f, 0.35f * std::sin(t * glm::two_pi<float>() * 1.25f), t * 1.2f});
        }
        AddWeapon(scene, &you.weaponArm->transform(), stroke, 0.06f, Rgb(0xFFC93C));
        AddWeapon(scene, &them.weaponArm->transform(), {{0, 0, 0}, {0, 0.1f, 0.5f}, {0, 0.05f, 1.1f}}, 0.07f,
                  Rgb(0x8AC926));
        // Filled in this branch only; with ragdolls the controller gets no arms or bodies from
        // here.
        controller->weaponArms = {you.weaponArm, them.weaponArm};
        controller->bodies = {you.body, them.body};
    }

    // The line that follows the pointer, starting as a gentle stroke above the arena.
    auto* trailObject = scene.CreateObject("PointerLine");
    auto* trail = trailObject->AddComponent<eng::LineRenderer>();
    trail->startWidth = 0.05f;
    trail->endWidth = 0.16f;
    trail->startColor = eng::WithAlpha(Rgb(0xFFFFFF), 0.2f);
    trail->endColor = Rgb(0xFFFFFF);
    std::vector<glm::vec3> seed;
    for (int i = 0; i < 30; ++i) {
        // Dividing by 29 makes the last of the 30 points land on t = 1, so z runs evenly from 2.4
        // to -2.4, left to right on the screen. The line grows wider and more opaque towards that
        // end.
        const float t = static_cast<float>(i) / 29.0f;
        seed.push_back({0.0f, 2.7f + 0.35f * std::sin(t * 6.0f), 2.4f - 4.8f * t});
    }
    trail->SetPositions(seed);
    trail->sortingOrder = 10;
    controller->trail = trail;

    // Sparkles over the middle of the arena.
    auto* sparkObject = scene.CreateObject("Sparkles");
    sparkObject->transform().SetPosition({0, 2.2f, 0});
    // The emitter looks straight up, so z is given as its up vector; one parallel to the view
    // direction would leave the rotation undefined.
    sparkObject->transform().SetRotation(eng::LookRotation({0, 1, 0}, {0, 0, 1}));
    auto* sparks = sparkObject->AddComponent<eng::ParticleSystem>();
    sparks->rateOverTime = 24.0f;
    sparks->startLifetime = {1.2f, 2.0f};
    sparks->startSpeed = {1.0f, 2.2f};
    sparks->startSize = {0.08f, 0.18f};
    sparks->coneAngle = 40.0f;
    sparks->shapeRadius = 0.4f;
    sparks->gravityModifier = 0.25f;
    sparks->startColor = Rgb(0xFFE27A);
    sparks->useColorOverLifetime = true;
    // The last key has no alpha, so a particle has faded out by the time its life ends.
    sparks->colorOverLifetime =
        eng::Gradient({{0.0f, Rgb(0xFFFFFF)}, {0.5f, Rgb(0xFFC93C)}, {1.0f, Rgb(0xFF924C, 0.0f)}});
    sparks->sizeOverLifetime = {1.0f, 0.3f};
    auto glow = eng::Material::Create("Glow", Rgb(0xFFFFFF), eng::Shading::Unlit);
    glow->SetBlend(eng::BlendMode::Additive);
    sparks->material = glow;
    // Get the first frame going with sparkles already in the air.
    sparks->Play();
    // 90 steps make 1.5 s, about 36 particles at 24 a second. The shortest lives are 1.2 s, so
    // some have already gone and the mix of ages looks settled.
    for (int i = 0; i < 90; ++i) sparks->Simulate(1.0f / 60.0f);

    // Music and the button's tick.
    auto* music = controllerObject->AddComponent<eng::AudioSource>();
    music->clip = eng::SynthesizeMusicLoop();
    music->loop = true;
    music->SetVolume(0.5f);
    music->playOnAwake = true;

    out.controller = controller;
    return out;
}

// Returns 0 on success, and 1 when no window opens or the screenshot cannot be saved.
int RunRenderDemo(const RenderDemoOptions& options) {
    std::unique_ptr<eng::Clock> clock;
    // Headless runs get a manual clock, so their time follows the steps below and not the
    // machine's speed.
    if (options.headless) clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(clock));
    // Declared after the engine, so it is destroyed before the engine it was started on.
    std::unique_ptr<eng::WindowedPlatform> platform;
    if (!options.headless) {
        eng::PlatformSettings settings;
        settings.window.title = "Inkbrawl - render demo";
        settings.window.width = options.width;
        settings.window.height = options.height;
        settings.sound = options.sound;
        platform = eng::WindowedPlatform::Start(engine, settings);
        if (!platform) {
            std::fputs("inkbrawl: the render demo needs a window, and none could be opened\n", stderr);
            return 1;
        }
    } else {
        engine.AddSystem<eng::RenderSystem>();
        // The cast is unchecked: the headless engine's input source has to be a ScriptedInput. The
        // size set here stands in for a window's.
        static_cast<eng::ScriptedInput*>(engine.inputSource())
            ->SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    }
    RegisterGameSprites();
    // Must follow the registration, so that the game's pictures are among those created.
    eng::CodeSprites::CreateAll();
    BuildRenderDemo(engine.scene());
    long frames = options.frames;
    // A negative count means no limit in a window, but a headless run has nobody to close it, so
    // it stops after 300 frames, 5 s of demo time.
    if (frames < 0 && options.headless) frames = 300;
    for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
        if (platform) platform->WaitWhilePaused();
        engine.Step(1.0f / 60.0f);
    }
    int code = 0;
    if (!options.screenshot.empty()) {
        // Taken after the last step and before Quit, while the render system is still there to
        // read from.
        auto* render = engine.GetSystem<eng::RenderSystem>();
        if (!render || !render->SaveScreenshot(options.screenshot)) code = 1;
    }
    engine.Quit();
    return code;
}

}  // namespace ink
