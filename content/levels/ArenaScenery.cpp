#include "content/levels/ArenaScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/scene/Scene.h"
#include "src/fighters/ArenaLook.h"

namespace ink::arena {

namespace {
// The camera looks along +x, so the scenery stands at +x, beyond the abyss floor (x < 20). The
// platform's top is at y = 0 and the abyss floor at y = -6.
constexpr float kFloorY = -6.0f;
constexpr float kNearX = 34.0f;
constexpr float kAbyssFarX = 20.0f;  // the far edge of the abyss floor
constexpr float kGroundX = 25.0f;    // the far ground begins here, past a strip of open sky
constexpr float kFarX = 62.0f;
constexpr float kSpreadZ = 70.0f;  // scenery reaches this far along z each side

// Distance fades a colour towards the sky's bottom (nothing else in the scene has fog).
eng::Color Faded(eng::Color c, eng::Color sky, float amount) {
    return eng::Color(glm::mix(glm::vec3(c), glm::vec3(sky), amount), 1.0f);
}

std::shared_ptr<eng::Material> Flat(const char* name, eng::Color colour) {
    auto m = eng::Material::Create(name, colour, eng::Shading::Unlit);
    return m;
}

// While the scenery is built its pieces are gathered here, one mesh per material: a few dozen far
// shapes that never move cost a software renderer far less as a handful of draws.
struct Gathered {
    std::vector<std::pair<std::shared_ptr<eng::Material>, std::shared_ptr<eng::Mesh>>> meshes;
};
Gathered* gathering = nullptr;

eng::GameObject* Piece(eng::Scene& scene, eng::Transform* parent, const char* name,
                       const std::shared_ptr<eng::Mesh>& mesh, const std::shared_ptr<eng::Material>& material,
                       glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), float yawDegrees = 0.0f) {
    if (gathering) {
        auto it = std::find_if(gathering->meshes.begin(), gathering->meshes.end(),
                               [&](const auto& m) { return m.first == material; });
        if (it == gathering->meshes.end()) {
            gathering->meshes.emplace_back(material, std::make_shared<eng::Mesh>(name));
            it = std::prev(gathering->meshes.end());
        }
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), position) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
                                glm::scale(glm::mat4(1.0f), scale);
        it->second->Append(*mesh, place);
        return nullptr;
    }
    eng::GameObject* piece = scene.CreateObject(name, parent);
    piece->transform().SetLocalPosition(position);
    piece->transform().SetLocalScale(scale);
    if (yawDegrees != 0.0f) piece->transform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    auto* renderer = piece->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return piece;
}

struct Meshes {
    std::shared_ptr<eng::Mesh> sphere = eng::MakeSphereMesh(1.0f, 14, 8);
    std::shared_ptr<eng::Mesh> cylinder = eng::MakeCylinderMesh(1.0f, 1.0f, 10);
    std::shared_ptr<eng::Mesh> box = eng::MakeBoxMesh(glm::vec3(1.0f));
    std::shared_ptr<eng::Mesh> plane = eng::MakePlaneMesh(1.0f, 1.0f, 1);
};
const Meshes& Shared() {
    static const Meshes meshes;
    return meshes;
}

// Opaque bands, each a shade nearer the sky, over the abyss floor's far part and out across the far
// ground: the dark of the fall and the ground under the scenery fade into the sky without a hard
// horizon. Opaque and untextured, so they cost a software renderer next to nothing.
void Bands(eng::Scene& scene, eng::Transform* parent, const char* name, float x0, float x1, float y,
           eng::Color from, eng::Color to, int count) {
    const float step = (x1 - x0) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 1.0f) / static_cast<float>(count + 1);
        Piece(scene, parent, name, Shared().plane, Flat(name, Faded(from, to, t)),
              {x0 + step * (static_cast<float>(i) + 0.5f), y, 0.0f}, {step, 1.0f, 2.0f * kSpreadZ + 60.0f});
    }
}

// The ground beyond the abyss that the scenery stands on, out to where it melts into the sky.
void Ground(eng::Scene& scene, eng::Transform* parent, const ArenaLookInfo& look, eng::Color colour) {
    Piece(scene, parent, "FarGround", Shared().plane, Flat("FarGround", colour),
          {0.5f * (kGroundX + kFarX), kFloorY - 0.05f, 0.0f},
          {kFarX - kGroundX, 1.0f, 2.0f * kSpreadZ + 60.0f});
    Bands(scene, parent, "FarGroundFade", kFarX, kFarX + 40.0f, kFloorY - 0.05f, colour, look.skyBottom, 4);
}

void Clouds(eng::Scene& scene, eng::Transform* parent, const ArenaLookInfo& look) {
    auto white = Flat("Cloud", Faded(eng::Rgb(0xFFFFFF), look.skyTop, 0.1f));
    const std::array<glm::vec3, 5> at = {glm::vec3{kFarX + 10.0f, 16.0f, -30.0f},
                                         {kFarX + 10.0f, 19.0f, 4.0f},
                                         {kFarX + 10.0f, 14.5f, 26.0f},
                                         {kFarX + 10.0f, 21.0f, 48.0f},
                                         {kFarX + 10.0f, 17.5f, -56.0f}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        const float s = 1.0f + 0.25f * static_cast<float>(i % 3);
        Piece(scene, parent, "Cloud", Shared().sphere, white, at[i], {1.0f, 1.6f * s, 7.0f * s});
        Piece(scene, parent, "Cloud", Shared().sphere, white, at[i] + glm::vec3(-0.5f, 0.9f * s, 3.0f * s),
              {1.0f, 1.8f * s, 4.0f * s});
    }
}

void Hills(eng::Scene& scene, eng::Transform* parent, const ArenaLookInfo& look) {
    auto far = Flat("HillFar", Faded(look.sceneryFar, look.skyBottom, 0.45f));
    auto near = Flat("HillNear", Faded(look.sceneryNear, look.skyBottom, 0.25f));
    for (int i = 0; i < 6; ++i) {
        const float z = -kSpreadZ + 28.0f * static_cast<float>(i);
        Piece(scene, parent, "HillFar", Shared().sphere, far, {kFarX, kFloorY, z},
              {6.0f, 9.0f + 3.0f * static_cast<float>(i % 3), 20.0f});
    }
    for (int i = 0; i < 7; ++i) {
        const float z = -kSpreadZ + 8.0f + 22.0f * static_cast<float>(i);
        Piece(scene, parent, "HillNear", Shared().sphere, near, {kNearX, kFloorY, z},
              {5.0f, 5.0f + 2.5f * static_cast<float>((i + 1) % 3), 14.0f});
    }
    Ground(scene, parent, look, Faded(look.sceneryNear, look.skyBottom, 0.35f));
}

void Sea(eng::Scene& scene, eng::Transform* parent, const ArenaLookInfo& look) {
    Ground(scene, parent, look, Faded(look.sceneryNear, look.skyBottom, 0.2f));
    // Low islands on the far water and a lighthouse on the nearest one.
    auto island = Flat("Island", Faded(look.sceneryFar, look.skyBottom, 0.4f));
    const std::array<glm::vec3, 3> islands = {
        glm::vec3{kFarX, kFloorY, -34.0f}, {kFarX, kFloorY, 8.0f}, {kFarX, kFloorY, 44.0f}};
    for (std::size_t i = 0; i < islands.size(); ++i)
        Piece(scene, parent, "Island", Shared().sphere, island, islands[i],
              {5.0f, 3.0f + static_cast<float>(i), 12.0f + 4.0f * static_cast<float>(i)});
    auto tower = Flat("Lighthouse", Faded(eng::Rgb(0xFFFFFF), look.skyBottom, 0.25f));
    auto band = Flat("LighthouseBand", Faded(eng::Rgb(0xFF595E), look.skyBottom, 0.3f));
    const glm::vec3 base{kNearX + 6.0f, kFloorY, 20.0f};
    Piece(scene, parent, "Lighthouse", Shared().cylinder, tower, base + glm::vec3(0, 6.0f, 0),
          {1.2f, 12.0f, 1.2f});
    Piece(scene, parent, "LighthouseBand", Shared().cylinder, band, base + glm::vec3(0, 7.0f, 0),
          {1.25f, 1.2f, 1.25f});
    Piece(scene, parent, "LighthouseTop", Shared().cylinder, band, base + glm::vec3(0, 12.6f, 0),
          {1.5f, 1.2f, 1.5f});
    // Posts of an old pier in the water.
    auto post = Flat("Post", Faded(eng::Rgb(0xB5835A), look.skyBottom, 0.3f));
    for (int i = 0; i < 8; ++i)
        Piece(scene, parent, "Post", Shared().cylinder, post,
              {kNearX - 8.0f, kFloorY + 1.0f, -30.0f + 5.0f * static_cast<float>(i)}, {0.35f, 2.0f, 0.35f});
}

void Mesas(eng::Scene& scene, eng::Transform* parent, const ArenaLookInfo& look) {
    auto far = Flat("MesaFar", Faded(look.sceneryFar, look.skyBottom, 0.6f));
    auto near = Flat("MesaNear", Faded(look.sceneryNear, look.skyBottom, 0.4f));
    auto cap = Flat("MesaCap", Faded(look.sceneryNear, eng::Rgb(0xFFFFFF), 0.3f));
    for (int i = 0; i < 5; ++i) {
        const float z = -kSpreadZ + 10.0f + 30.0f * static_cast<float>(i);
        const float h = 7.0f + 2.5f * static_cast<float>((i * 2) % 3);
        Piece(scene, parent, "MesaFar", Shared().cylinder, far, {kFarX, kFloorY + 0.5f * h, z},
              {7.0f, h, 7.0f});
    }
    for (int i = 0; i < 4; ++i) {
        const float z = -kSpreadZ + 22.0f + 34.0f * static_cast<float>(i);
        const float h = 4.0f + 1.5f * static_cast<float>(i % 2);
        Piece(scene, parent, "MesaNear", Shared().box, near, {kNearX, kFloorY + 0.5f * h, z}, {6.0f, h, 9.0f},
              12.0f * static_cast<float>(i % 2 ? 1 : -1));
        Piece(scene, parent, "MesaCap", Shared().box, cap, {kNearX - 0.2f, kFloorY + h, z},
              {6.4f, 0.8f, 9.4f}, 12.0f * static_cast<float>(i % 2 ? 1 : -1));
    }
    Ground(scene, parent, look, Faded(look.sceneryNear, look.skyBottom, 0.4f));
}

void Pillars(eng::Scene& scene, eng::Transform* parent, const ArenaLookInfo& look) {
    auto stone = Flat("Pillar", Faded(look.sceneryNear, look.skyBottom, 0.2f));
    auto far = Flat("Pyramid", Faded(look.sceneryFar, look.skyBottom, 0.6f));
    // A colonnade with a lintel over every pair.
    for (int i = 0; i < 8; ++i) {
        const float z = -kSpreadZ + 20.0f + 14.0f * static_cast<float>(i);
        const float h = 9.0f;
        Piece(scene, parent, "Pillar", Shared().cylinder, stone, {kNearX, kFloorY + 0.5f * h, z},
              {1.1f, h, 1.1f});
        if (i % 2 == 0)
            Piece(scene, parent, "Lintel", Shared().box, stone, {kNearX, kFloorY + h + 0.5f, z + 7.0f},
                  {2.4f, 1.0f, 16.5f});
    }
    // A stepped pyramid far away.
    for (int step = 0; step < 5; ++step) {
        const float s = 30.0f - 5.5f * static_cast<float>(step);
        Piece(scene, parent, "Pyramid", Shared().box, far,
              {kFarX, kFloorY + 1.5f + 3.0f * static_cast<float>(step), 6.0f}, {s * 0.5f, 3.0f, s});
    }
    Ground(scene, parent, look, Faded(look.sceneryNear, look.skyBottom, 0.45f));
}

// Bands across the walkway at both of its ends: where the yellow begins, the fall is next.
void EdgeTrims(eng::Scene& scene, eng::Transform* parent, const WalkwayExtent& walkway,
               const ArenaLookInfo& look) {
    auto trim = eng::Material::Create("EdgeTrim", look.trim);
    auto stripe = eng::Material::Create("EdgeTrimStripe", look.trimStripe);
    constexpr float kDepth = 0.32f, kThickness = 0.012f, kTop = 0.026f;
    constexpr int kStripes = 5;
    const float stripeWidth = walkway.width / (2.0f * kStripes);
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (walkway.length * 0.5f - kDepth * 0.5f);
        eng::GameObject* band =
            Piece(scene, parent, "EdgeTrim", eng::MakeBoxMesh({walkway.width, kThickness, kDepth}), trim,
                  {0.0f, kTop, z});
        for (int i = 0; i < kStripes; ++i) {
            const float x = -walkway.width * 0.5f + stripeWidth * (2.0f * static_cast<float>(i) + 1.5f);
            Piece(scene, &band->transform(), "EdgeTrimStripe",
                  eng::MakeBoxMesh({stripeWidth, kThickness, kDepth}), stripe, {x, 0.002f, 0.0f});
        }
        // Down the end face too, so the edge reads from low angles.
        Piece(scene, parent, "EdgeTrimFace", eng::MakeBoxMesh({walkway.width + 0.01f, 0.16f, 0.02f}), trim,
              {0.0f, -0.07f, side * (walkway.length * 0.5f + 0.005f)});
    }
}

}  // namespace

void DressArena(eng::Scene& scene, eng::GameObject& root, const WalkwayExtent& walkway,
                const ArenaLookInfo& look) {
    eng::Transform* parent = &root.transform();
    EdgeTrims(scene, parent, walkway, look);
    eng::GameObject* scenery = scene.CreateObject("Scenery", parent);
    eng::Transform* far = &scenery->transform();
    Gathered gathered;
    gathering = &gathered;
    switch (look.scenery) {
        case ArenaScenery::Hills:
            Hills(scene, far, look);
            break;
        case ArenaScenery::Sea:
            Sea(scene, far, look);
            break;
        case ArenaScenery::Mesas:
            Mesas(scene, far, look);
            break;
        case ArenaScenery::Pillars:
            Pillars(scene, far, look);
            break;
    }
    Clouds(scene, far, look);
    // The abyss floor's far part, from the walkway's shadow out to its edge.
    Bands(scene, far, "AbyssFade", 8.0f, kAbyssFarX, kFloorY + 0.06f, eng::Rgb(0x2B2D42), look.skyBottom, 4);
    gathering = nullptr;
    for (auto& [material, mesh] : gathered.meshes) {
        eng::GameObject* part = scene.CreateObject(mesh->name, far);
        auto* renderer = part->AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(material);
    }
    auto* arenaLook = root.AddComponent<ArenaLook>();
    arenaLook->look = look;
    arenaLook->groundHeight = 0.03f;
    arenaLook->groundMin = {-walkway.width * 0.5f, -walkway.length * 0.5f};
    arenaLook->groundMax = {walkway.width * 0.5f, walkway.length * 0.5f};
}

}  // namespace ink::arena
