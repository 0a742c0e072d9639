/*
 * Turns a table of coloured boxes, spheres, cylinders and cones into wearable skins and their
 * icons. The table feeds two paths: BuildSkin makes scene objects when a skin's template is
 * instantiated, while a background worker projects the same pieces over a plain mannequin and
 * paints them to pixels without the scene. PaintSkinIcon waits for that worker and uploads the
 * pixels as a texture on request. A skin's place in the table is what links it to its icon, so the
 * worker's results must keep the table's order.
 */
#include "content/skins/SkinPrefabs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "content/fighters/RagdollPrefab.h"
#include "engine/log/Log.h"
#include "engine/platform/Background.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/TextureStore.h"
#include "engine/render/VectorCanvas.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "src/economy/RewardAssets.h"
#include "src/game/JsonReader.h"
#include "src/skins/SkinModel.h"
#include "src/skins/SkinReward.h"
#include "src/skins/SkinsHandler.h"

namespace ink {

namespace {

// [SECTION] Shapes

enum class Shape { Box, Sphere, Cylinder, Cone };

// One solid of a skin. Position and angles are relative to the named part, not to the skin's root.
// Size fields that a shape does not use are left at 0, as in {0.17f, 0, 0} for a sphere.
struct PieceDef {
    const char* part;
    Shape shape;
    glm::vec3 size;      // box: edges; sphere: radius in x; cylinder/cone: radius x, height y
    glm::vec3 position;  // on the part
    glm::vec3 euler;     // degrees
    std::uint32_t color;
};

// The id makes the template path ("Skins/" + id), the model's object name and the icon's texture
// name, so it must be unique: PaintSkinIcon takes the first match.
struct SkinDef {
    const char* id;
    std::vector<PieceDef> pieces;
};

// A cone standing on its base, apex up, centred on its height.
std::shared_ptr<eng::Mesh> MakeCone(float radius, float height, int segments = 20) {
    auto mesh = std::make_shared<eng::Mesh>("Cone");
    const float h = height * 0.5f;
    // One more rim point than segments: with 20 segments i runs to 20, and the last pair lies on
    // the first again, so the loops below can use b + 2 without wrapping round. Rim points have
    // even indices, and each is followed by its own copy of the apex, so the slices need not share
    // one normal at the tip.
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        mesh->positions.push_back({radius * std::cos(a), -h, radius * std::sin(a)});
        mesh->positions.push_back({0.0f, h, 0.0f});
    }
    // For slice 3, b is 6: rim point 6, its apex 7, then rim point 8. Taken in this order the
    // cross product of the edges points outward, which PaintIcon relies on to tell a front from a
    // back.
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(2 * i);
        mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2});
    }
    const auto centre = static_cast<std::uint32_t>(mesh->positions.size());
    mesh->positions.push_back({0.0f, -h, 0.0f});
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<std::uint32_t>(2 * i);
        mesh->indices.insert(mesh->indices.end(), {centre, b + 2, b});
    }
    mesh->RecalculateNormals();
    return mesh;
}

// Builds a new mesh on every call. It runs both for scene models and on the icon worker, so it
// must keep no shared state such as a static cache. A new shape needs a case here, because
// IconTriangles dereferences the result.
std::shared_ptr<eng::Mesh> MeshFor(const PieceDef& p) {
    switch (p.shape) {
        case Shape::Box:
            return eng::MakeBoxMesh(p.size);
        case Shape::Sphere:
            return eng::MakeSphereMesh(p.size.x, 20, 14);
        case Shape::Cylinder:
            return eng::MakeCylinderMesh(p.size.x, p.size.y, 20);
        case Shape::Cone:
            return MakeCone(p.size.x, p.size.y);
    }
    return nullptr;
}

// Pieces of the same colour share one material, across skins as well, so a change to a returned
// material shows on all of them. The static map has no lock: BuildSkin calls this, while the icon
// worker takes plain colours from the table and must not come here.
std::shared_ptr<eng::Material> MaterialFor(std::uint32_t color) {
    static std::map<std::uint32_t, std::shared_ptr<eng::Material>> materials;
    auto& m = materials[color];
    if (!m) m = eng::Material::Create("Skin", eng::Rgb(color));
    return m;
}

// [SECTION] The catalogue's models
// Parts: "Head" (a sphere of radius 0.14 on the upper body), "UpperBody" (0.32 x 0.62 x 0.20),
// "Pelvis", "WeaponArm", "StandUpArm", "ThighL", "ThighR". The fighter faces +z.

const std::vector<SkinDef>& Skins() {
    // Pieces that cover something are slightly larger than what they cover: the knight's helmet
    // has radius 0.17 over a head of 0.14, and the top hat's band 0.135 over a crown of 0.13. With
    // equal sizes the surfaces would coincide and flicker. The order of the entries is also the
    // order of the painted icons.
    static const std::vector<SkinDef> skins = {
        {"classic", {{"Head", Shape::Box, {0.30f, 0.05f, 0.30f}, {0, 0.06f, 0}, {0, 0, 0}, 0xFFFFFF}}},
        {"top_hat",
         {{"Head", Shape::Cylinder, {0.22f, 0.03f, 0}, {0, 0.12f, 0}, {0, 0, 0}, 0x22223B},
          {"Head", Shape::Cylinder, {0.13f, 0.28f, 0}, {0, 0.27f, 0}, {0, 0, 0}, 0x22223B},
          {"Head", Shape::Cylinder, {0.135f, 0.05f, 0}, {0, 0.16f, 0}, {0, 0, 0}, 0xE63946}}},
        {"knight",
         {{"Head", Shape::Sphere, {0.17f, 0, 0}, {0, 0.02f, 0}, {0, 0, 0}, 0xB8C0CC},
          {"Head", Shape::Box, {0.24f, 0.05f, 0.06f}, {0, 0.0f, 0.14f}, {0, 0, 0}, 0x2B2D42},
          {"Head", Shape::Box, {0.05f, 0.22f, 0.26f}, {0, 0.22f, -0.03f}, {0, 0, 0}, 0xE63946},
          {"UpperBody", Shape::Box, {0.36f, 0.36f, 0.24f}, {0, 0.12f, 0}, {0, 0, 0}, 0xB8C0CC}}},
        {"viking",
         {{"Head", Shape::Sphere, {0.16f, 0, 0}, {0, 0.05f, 0}, {0, 0, 0}, 0x8D99AE},
          {"Head", Shape::Cylinder, {0.165f, 0.04f, 0}, {0, 0.02f, 0}, {0, 0, 0}, 0xC9A66B},
          {"Head", Shape::Cone, {0.05f, 0.24f, 0}, {0.17f, 0.16f, 0}, {0, 0, -50}, 0xFFF3D6},
          {"Head", Shape::Cone, {0.05f, 0.24f, 0}, {-0.17f, 0.16f, 0}, {0, 0, 50}, 0xFFF3D6},
          {"Head", Shape::Cone, {0.05f, 0.22f, 0}, {0, 0.16f, 0.17f}, {50, 0, 0}, 0xFFF3D6},
          {"Head", Shape::Cone, {0.05f, 0.22f, 0}, {0, 0.16f, -0.17f}, {-50, 0, 0}, 0xFFF3D6},
          {"Head", Shape::Box, {0.20f, 0.14f, 0.08f}, {0, -0.14f, 0.10f}, {0, 0, 0}, 0xFF924C}}},
        {"ninja",
         {{"Head", Shape::Cylinder, {0.148f, 0.09f, 0}, {0, -0.02f, 0}, {0, 0, 0}, 0x14141F},
          {"Head", Shape::Cylinder, {0.150f, 0.05f, 0}, {0, 0.08f, 0}, {0, 0, 0}, 0xE63946},
          {"Head", Shape::Box, {0.04f, 0.04f, 0.30f}, {0, 0.06f, -0.26f}, {-20, 0, 0}, 0xE63946},
          {"UpperBody", Shape::Box, {0.34f, 0.08f, 0.22f}, {0, -0.22f, 0}, {0, 0, 0}, 0x14141F}}},
        {"hero_cape",
         {{"UpperBody", Shape::Box, {0.40f, 0.78f, 0.03f}, {0, -0.10f, -0.14f}, {-8, 0, 0}, 0xE63946},
          {"UpperBody", Shape::Box, {0.38f, 0.06f, 0.26f}, {0, 0.31f, 0}, {0, 0, 0}, 0xFFC93C},
          {"UpperBody", Shape::Box, {0.14f, 0.14f, 0.02f}, {0, 0.08f, 0.11f}, {0, 0, 45}, 0xFFC93C}}},
        {"king",
         {{"Head", Shape::Cylinder, {0.13f, 0.09f, 0}, {0, 0.16f, 0}, {0, 0, 0}, 0xFFC93C},
          {"Head", Shape::Cone, {0.035f, 0.10f, 0}, {0.09f, 0.25f, 0}, {0, 0, 0}, 0xFFC93C},
          {"Head", Shape::Cone, {0.035f, 0.10f, 0}, {-0.09f, 0.25f, 0}, {0, 0, 0}, 0xFFC93C},
          {"Head", Shape::Cone, {0.035f, 0.10f, 0}, {0, 0.25f, 0.09f}, {0, 0, 0}, 0xFFC93C},
          {"Head", Shape::Cone, {0.035f, 0.10f, 0}, {0, 0.25f, -0.09f}, {0, 0, 0}, 0xFFC93C},
          {"Head", Shape::Sphere, {0.03f, 0, 0}, {0, 0.17f, 0.13f}, {0, 0, 0}, 0xE63946},
          {"UpperBody", Shape::Box, {0.42f, 0.70f, 0.03f}, {0, -0.08f, -0.14f}, {-6, 0, 0}, 0x6A4C93}}},
        {"tiger",
         {{"UpperBody", Shape::Box, {0.34f, 0.05f, 0.22f}, {0, 0.18f, 0}, {0, 0, 12}, 0xFF924C},
          {"UpperBody", Shape::Box, {0.34f, 0.05f, 0.22f}, {0, 0.02f, 0}, {0, 0, -12}, 0xFF924C},
          {"UpperBody", Shape::Box, {0.34f, 0.05f, 0.22f}, {0, -0.14f, 0}, {0, 0, 12}, 0xFF924C},
          {"ThighL", Shape::Box, {0.14f, 0.04f, 0.14f}, {0, 0.02f, 0}, {0, 0, 0}, 0xFF924C},
          {"ThighR", Shape::Box, {0.14f, 0.04f, 0.14f}, {0, 0.02f, 0}, {0, 0, 0}, 0xFF924C},
          {"Head", Shape::Sphere, {0.05f, 0, 0}, {0.10f, 0.12f, 0}, {0, 0, 0}, 0xFF924C},
          {"Head", Shape::Sphere, {0.05f, 0, 0}, {-0.10f, 0.12f, 0}, {0, 0, 0}, 0xFF924C}}},
        {"pirate",
         {{"Head", Shape::Box, {0.36f, 0.04f, 0.30f}, {0, 0.12f, 0}, {0, 0, 0}, 0x2B2D42},
          {"Head", Shape::Cone, {0.16f, 0.16f, 0}, {0, 0.21f, 0}, {0, 0, 0}, 0x2B2D42},
          {"Head", Shape::Box, {0.12f, 0.10f, 0.02f}, {0, 0.20f, 0.10f}, {0, 0, 0}, 0xFFFFFF},
          {"Head", Shape::Box, {0.08f, 0.07f, 0.03f}, {0.05f, 0.02f, 0.13f}, {0, 0, 0}, 0x111111},
          {"UpperBody", Shape::Box, {0.33f, 0.10f, 0.21f}, {0, -0.10f, 0}, {0, 0, 0}, 0xE63946}}},
        {"chef",
         {{"Head", Shape::Cylinder, {0.13f, 0.16f, 0}, {0, 0.18f, 0}, {0, 0, 0}, 0xFFFFFF},
          {"Head", Shape::Sphere, {0.17f, 0, 0}, {0, 0.30f, 0}, {0, 0, 0}, 0xFFFFFF},
          {"UpperBody", Shape::Box, {0.34f, 0.40f, 0.22f}, {0, -0.08f, 0}, {0, 0, 0}, 0xFFFFFF},
          {"UpperBody", Shape::Box, {0.10f, 0.08f, 0.02f}, {0, 0.20f, 0.12f}, {0, 0, 45}, 0xE63946}}},
        {"astronaut",
         {{"Head", Shape::Sphere, {0.21f, 0, 0}, {0, 0.02f, 0}, {0, 0, 0}, 0xF1F5F9},
          {"Head", Shape::Box, {0.22f, 0.13f, 0.06f}, {0, 0.02f, 0.18f}, {0, 0, 0}, 0x2B6CB0},
          {"UpperBody", Shape::Box, {0.28f, 0.40f, 0.14f}, {0, 0.04f, -0.17f}, {0, 0, 0}, 0xCBD5E1},
          {"UpperBody", Shape::Box, {0.35f, 0.66f, 0.23f}, {0, 0, 0}, {0, 0, 0}, 0xF1F5F9}}},
        {"samurai",
         {{"Head", Shape::Sphere, {0.16f, 0, 0}, {0, 0.05f, 0}, {0, 0, 0}, 0x7F1D1D},
          {"Head", Shape::Cylinder, {0.24f, 0.03f, 0}, {0, 0.0f, 0}, {0, 0, 0}, 0x111111},
          {"Head", Shape::Box, {0.26f, 0.16f, 0.03f}, {0, 0.26f, 0.06f}, {0, 0, 0}, 0xFFC93C},
          {"WeaponArm", Shape::Box, {0.16f, 0.18f, 0.16f}, {0, 0.22f, 0}, {0, 0, 10}, 0x7F1D1D},
          {"StandUpArm", Shape::Box, {0.16f, 0.18f, 0.16f}, {0, 0.22f, 0}, {0, 0, -10}, 0x7F1D1D}}},
        {"wizard",
         {{"Head", Shape::Cylinder, {0.24f, 0.03f, 0}, {0, 0.12f, 0}, {0, 0, 0}, 0x3A0CA3},
          {"Head", Shape::Cone, {0.15f, 0.42f, 0}, {0, 0.34f, -0.02f}, {-10, 0, 0}, 0x3A0CA3},
          {"Head", Shape::Sphere, {0.04f, 0, 0}, {0, 0.30f, 0.10f}, {0, 0, 0}, 0xFFC93C},
          {"Head", Shape::Box, {0.16f, 0.18f, 0.06f}, {0, -0.18f, 0.10f}, {0, 0, 0}, 0xF1F5F9}}},
        {"party",
         {{"Head", Shape::Cone, {0.10f, 0.30f, 0}, {0.02f, 0.26f, 0}, {0, 0, -12}, 0x8AC926},
          {"Head", Shape::Sphere, {0.04f, 0, 0}, {-0.01f, 0.41f, 0}, {0, 0, 0}, 0xFF595E},
          {"UpperBody", Shape::Box, {0.06f, 0.06f, 0.04f}, {0, 0.24f, 0.11f}, {0, 0, 45}, 0xFFC93C}}},
    };
    return skins;
}

// Makes one object per piece, numbered through the whole skin, so the top hat gives HeadPiece0,
// HeadPiece1 and HeadPiece2.
eng::GameObject* BuildSkin(eng::Scene& scene, eng::Transform* parent, const SkinDef& def) {
    eng::Scene::BuildScope scope(scene);
    eng::GameObject* root = scene.CreateObject(std::string("Skin_") + def.id, parent);
    auto* model = root->AddComponent<SkinModel>();
    int i = 0;
    for (const PieceDef& p : def.pieces) {
        eng::GameObject* piece =
            scene.CreateObject(std::string(p.part) + "Piece" + std::to_string(i++), &root->transform());
        // The offset is meant from the part, yet the piece hangs directly under the skin's root.
        // That is why the part's name is stored beside the piece in model->pieces: the hierarchy
        // does not tell where it belongs.
        piece->transform().SetLocalPosition(p.position);
        piece->transform().SetLocalEulerAngles(p.euler);
        auto* renderer = piece->AddComponent<eng::MeshRenderer>();
        renderer->SetMesh(MeshFor(p));
        renderer->SetSharedMaterial(MaterialFor(p.color));
        model->pieces.push_back({p.part, piece});
    }
    return root;
}

// [SECTION] Icons
// The pieces drawn on a mannequin at rest, seen from the fighting camera's side and a little from the
// front, shaded by a light from the upper left. Farther triangles first.

constexpr int kIconSize = 192;
constexpr std::uint32_t kMannequin = 0x3A86FF;

struct Tri {
    glm::vec3 a, b, c;
    eng::Color color;
};

// No function statics here or below: the icons are painted on a worker that the program's exit waits
// for only after the statics made since the worker started are gone.
glm::mat4 PartRest(const std::string& part) {
    const float pelvis = RagdollPrefab::kPelvisHeight;
    // The upper body's centre, from which the head is placed: 1.43 + 0.45 = 1.88. The torso box is
    // 0.62 high, so its top is at 1.43 + 0.31 = 1.74, just where the head's sphere of radius 0.14
    // begins.
    const glm::vec3 upper(0.0f, 1.43f, 0.0f);
    const std::pair<const char*, glm::vec3> at[] = {
        {"UpperBody", upper},
        {"Head", upper + glm::vec3(0, 0.45f, 0)},
        {"Pelvis", {0, pelvis, 0}},
        {"WeaponArm", {-0.22f, 1.32f, 0}},
        {"StandUpArm", {0.22f, 1.32f, 0}},
        {"ThighR", {-0.10f, 0.72f, 0.1f}},
        {"ThighL", {0.10f, 0.72f, -0.1f}},
    };
    // A name that is not in the list keeps this value, so its piece is drawn on the upper body and
    // no error is raised.
    glm::vec3 place = upper;
    for (const auto& [name, position] : at)
        if (part == name) place = position;
    return glm::translate(glm::mat4(1.0f), place);
}

void AddMesh(std::vector<Tri>& out, const eng::Mesh& mesh, const glm::mat4& m, eng::Color color) {
    // Appends the mesh's triangles, moved by m, as loose corners with a flat colour. The test on i
    // + 2 leaves out an incomplete last triple and, written as a sum, cannot wrap below zero on an
    // empty index list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Tri t;
        t.a = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i]], 1.0f));
        t.b = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i + 1]], 1.0f));
        t.c = glm::vec3(m * glm::vec4(mesh.positions[mesh.indices[i + 2]], 1.0f));
        t.color = color;
        out.push_back(t);
    }
}

// The mannequin's triangles, the same under every skin.
std::vector<Tri> Mannequin() {
    // Torso, head and arms only: the thighs rest at 0.72, far below the 1.42 at which PaintIcon's
    // picture ends. The worker builds this list once and every icon starts from a copy of it.
    std::vector<Tri> out;
    const eng::Color body = eng::Rgb(kMannequin);
    const auto torso = eng::MakeBoxMesh({0.32f, 0.62f, 0.20f});
    const auto head = eng::MakeSphereMesh(0.14f, 16, 12);
    const auto arm = eng::MakeBoxMesh({0.08f, 0.60f, 0.08f});
    AddMesh(out, *torso, PartRest("UpperBody"), body);
    AddMesh(out, *head, PartRest("Head"), body);
    AddMesh(out, *arm, PartRest("WeaponArm"), body);
    AddMesh(out, *arm, PartRest("StandUpArm"), body);
    return out;
}

// The icon's triangles from the skin's pieces alone, placed as BuildSkin places them on a model at
// the origin, so that a worker can paint it without the scene.
std::vector<Tri> IconTriangles(const SkinDef& def, const std::vector<Tri>& mannequin) {
    std::vector<Tri> tris = mannequin;
    for (const PieceDef& p : def.pieces) {
        // Rotation applies first and the offset after it, so a piece turns about its own centre
        // and not about the part's. Each entry of the table turns about one axis at most, so the
        // order in which angles are combined cannot make the icon differ from the model. An entry
        // with two angles would need both sides to combine them alike.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), p.position) *
                                glm::mat4_cast(glm::quat(glm::radians(p.euler))) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(1.0f));
        AddMesh(tris, *MeshFor(p), PartRest(p.part) * local, eng::Rgb(p.color));
    }
    return tris;
}

// Straight-alpha bytes of the icon, kIconSize square.
std::vector<std::uint8_t> PaintIcon(const SkinDef& def, const std::vector<Tri>& mannequin) {
    std::vector<Tri> tris = IconTriangles(def, mannequin);
    // View: turned 35 degrees from the side toward the front; y up.
    const float yaw = glm::radians(55.0f);
    const glm::vec3 right(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 toViewer(std::cos(yaw), 0.0f, -std::sin(yaw));
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, 0.8f, 0.5f));
    // The 1.10 units between these heights fill the 192 pixels, about 174.5 pixels a unit. The
    // head's centre at 1.88 lands near row 112 and its radius covers about 24 pixels. A taller hat
    // needs a higher top, which makes everything in the picture smaller.
    const float top = 2.52f, bottom = 1.42f;  // head, shoulders and what sits on the head
    const float scale = static_cast<float>(kIconSize) / (top - bottom);
    // World x = z = 0 falls on the middle column. Rows are counted down from the top, so height is
    // subtracted from top instead of added.
    auto project = [&](glm::vec3 p) {
        return glm::vec2(kIconSize * 0.5f + glm::dot(p, right) * scale, (top - p.y) * scale);
    };
    // There is no depth buffer: triangles are painted in order of their centre's distance along
    // the view, and nearer ones cover farther ones. The index as second member settles equal
    // depths, so the same input paints the same picture each time.
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(tris.size());
    for (std::size_t i = 0; i < tris.size(); ++i)
        order.emplace_back(glm::dot((tris[i].a + tris[i].b + tris[i].c) / 3.0f, toViewer), i);
    std::sort(order.begin(), order.end());
    eng::VectorCanvas canvas(kIconSize, kIconSize);
    std::vector<glm::vec2> corners(3);
    for (const auto& [depth, index] : order) {
        const Tri& t = tris[index];
        // The flat normal comes from the corner order, so a mesh's winding decides whether its
        // triangles are painted at all. A triangle without area has no direction and is dropped
        // before the division by its length.
        glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
        const float len = glm::length(n);
        if (len <= 1e-9f) continue;
        n /= len;
        if (glm::dot(n, toViewer) <= 0.0f) continue;  // facing away
        // Faces turned away from the light keep 0.55 of their colour and a face square to it gets
        // 0.55 + 0.45 = 1, so no side goes black and no colour is exceeded.
        const float shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(n, light));
        const eng::Color c(t.color.r * shade, t.color.g * shade, t.color.b * shade, 1.0f);
        // Grown by a hair so neighbouring triangles leave no seams.
        const glm::vec2 a = project(t.a), b = project(t.b), cc = project(t.c);
        const glm::vec2 mid = (a + b + cc) / 3.0f;
        // Moves a corner 0.6 pixels away from the triangle's middle, whatever the triangle's size.
        // A corner that coincides with the middle has no direction to move in and stays put.
        auto grow = [&](glm::vec2 p) {
            const glm::vec2 d = p - mid;
            const float l = glm::length(d);
            return l > 0.0f ? p + d / l * 0.6f : p;
        };
        corners = {grow(a), grow(b), grow(cc)};
        canvas.FillPolygon(corners, eng::VectorCanvas::Solid(c));
    }
    return canvas.Pixels();
}

// The icons never change, so they are painted once a process, on one worker from the content's
// registration on (one, so that it takes little from the start's own work); the first screen to show
// one (the shop, a skin reward, the chest room) waits for them if they are not done yet.
using IconPixels = std::vector<std::vector<std::uint8_t>>;  // in the catalogue's order

// The program's exit waits for the worker but needs no icons: it stops between two.
std::atomic<bool> leaving{false};

// The function static starts the work once, on the first call, and later calls return the same
// future. It is a shared_future because get() is called for every new texture, and a plain future
// gives its result only once. The copied models still hold pointers for ids and part names, but
// these point to string literals, which last as long as the process.
const std::shared_future<IconPixels>& IconPaintings() {
    static const std::shared_future<IconPixels> paintings = [] {
        // The worker keeps its own copy of the catalogue's models, for the same reason.
        std::shared_future<IconPixels> later = eng::RunInBackground<IconPixels>([skins = Skins()] {
            const std::vector<Tri> mannequin = Mannequin();
            IconPixels all;
            for (const SkinDef& def : skins) {
                // Stopping early leaves a shorter list whose entries still match the start of the
                // catalogue, so a reader has to check its index against the size.
                if (leaving) break;
                all.push_back(PaintIcon(def, mannequin));
            }
            return all;
        });
        // Registered after the wait for the background work, so it runs before it.
        std::atexit([] { leaving = true; });
        return later;
    }();
    return paintings;
}

}  // namespace

// Gives the icon sprite for a path such as "Skins/knight", or an empty sprite for a path that is
// not in the catalogue. The painting itself is the worker's; this call finds the pixels and makes
// a texture of them.
eng::Sprite PaintSkinIcon(const std::string& templatePath) {
    const std::vector<SkinDef>& skins = Skins();
    auto def = std::find_if(skins.begin(), skins.end(),
                            [&](const SkinDef& d) { return templatePath == std::string("Skins/") + d.id; });
    if (def == skins.end()) return {};
    struct Made {
        eng::TextureId id;
        std::string name;
    };
    static std::map<std::string, Made> made;
    // Reached only for known paths, so unknown ones add no entries to the map.
    Made& m = made[templatePath];
    // A remembered id counts only while the store still holds a texture of the same name under it.
    // If that texture is gone, the code below uploads the kept pixels again, with no new painting.
    if (const eng::Texture* t = eng::TextureStore::Get(m.id); t && t->name == m.name)
        return eng::Sprite::FromTexture(m.id);
    // Blocks until the whole set is painted, not just the icon asked for. Once the worker is done
    // it returns at once.
    const IconPixels& icons = IconPaintings().get();
    // "Skins/knight" is the third entry, so its index is 2 and its pixels are icons[2].
    const auto index = static_cast<std::size_t>(def - skins.begin());
    if (index >= icons.size()) return {};  // only while the program exits
    m.name = std::string("skin-icon/Skin_") + def->id;
    m.id = eng::TextureStore::Create(kIconSize, kIconSize, icons[index], true, m.name);
    return eng::Sprite::FromTexture(m.id);
}

// Registers a template for each skin, starts the icon worker and connects skins to the reward
// system. Starting the worker here gives it time to finish before a screen asks for an icon.
void RegisterSkinPrefabs() {
    for (const SkinDef& def : Skins()) {
        // The template keeps this pointer for later builds. That works because Skins() returns a
        // static const vector, whose elements neither move nor change.
        const SkinDef* d = &def;
        eng::Resources::RegisterTemplate(
            std::string("Skins/") + def.id,
            [d](eng::Scene& scene, eng::Transform* parent) { return BuildSkin(scene, parent, *d); });
    }
    (void)IconPaintings();  // started now
    SkinReward::SetIconPainter(&PaintSkinIcon);
    RewardAssets::RegisterType("Skin", [](const nlohmann::json& j) -> std::shared_ptr<Reward> {
        JsonReader r(j);
        const std::string id = r.Required<std::string>("skinId");
        // The value is not used here; the field is read so that it is known by the time unknown
        // fields are rejected.
        r.Required<std::string>("type");
        r.RejectUnknownFields();
        // Looks the skin up instead of making one, so the reward is the very object the handler
        // holds. The handler must therefore exist and have its skins before reward data is read:
        // without it, even a valid id ends in the DataError below.
        SkinsHandler* skins = SkinsHandler::Instance();
        std::shared_ptr<SkinReward> skin = skins ? skins->GetSkinById(id) : nullptr;
        if (!skin) throw DataError("skinId", "names no skin of the catalogue: " + id);
        return skin;
    });
}

}  // namespace ink
