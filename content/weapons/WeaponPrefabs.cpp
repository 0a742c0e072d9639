/*
 * Builds the weapon objects and registers their builders as resource templates. Registration binds
 * one fixed path to an empty tube weapon and gives each gesture preset that names a path a builder
 * holding that preset's pattern. When such a builder runs, the pattern's 2D lines are scaled to a
 * common size, moved to the grip and filled with extra points; each line then becomes a tube in
 * the visible mesh and a coarser tube in the collision mesh.
 */
#include "content/weapons/WeaponPrefabs.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/TubeGenerator.h"
#include "engine/spline/TubeMesh.h"
#include "src/drawing/gesture/GestureJson.h"
#include "src/fighters/Weapon.h"

namespace ink {

namespace {

constexpr const char* kDrawnWeaponPath = "Prefabs/Weapons/DrawnWeapon";
constexpr const char* kGesturesPath = "Data/Gestures";
// The number of pieces is rounded down, so a long edge is cut a little coarser than this: an edge
// of 0.9 gets 3 pieces of 0.3, and one shorter than 0.5 stays whole.
constexpr float kEdgeStep = 0.25f;  // world units between filled-in edge points

std::shared_ptr<eng::Material> InkMaterial() {
    auto m = eng::Material::Create("WeaponInk", eng::Rgb(0x1D3557));
    return m;
}

std::shared_ptr<eng::Material> GoldMaterial() {
    auto m = eng::Material::Create("WeaponGold", eng::Rgb(0xFFC93C));
    m->SetEmission(0.25f);
    return m;
}

// The renderer and the collider get no mesh here. The tube points at the spline beside it and the
// weapon at both, so whoever fills the spline can reach everything through the weapon.
eng::GameObject* BuildDrawnWeapon(eng::Scene& scene, eng::Transform* parent) {
    eng::GameObject* root = scene.CreateObject("DrawnWeapon", parent);
    auto* renderer = root->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(InkMaterial());
    root->AddComponent<eng::MeshCollider>();
    auto* spline = root->AddComponent<eng::SplineComputer>();
    spline->samplesPerSegment = 4;
    auto* tube = root->AddComponent<eng::TubeGenerator>();
    tube->settings.radius = WeaponLook::kDrawnRadius;
    tube->settings.sides = WeaponLook::kSides;
    tube->settings.caps = true;
    tube->spline = spline;
    auto* weapon = root->AddComponent<Weapon>();
    weapon->splineComputer = spline;
    weapon->tubeGenerator = tube;
    return root;
}

// The template's lines in the stroke frame: the longer side kPerfectLength long, the first point of
// the first line at the origin, closed lines closed, and straight edges filled with points so the
// smooth curve through them keeps them straight and only rounds the corners a little.
std::vector<std::vector<glm::vec3>> WeaponLines(const GesturePattern& pattern) {
    std::vector<std::vector<glm::vec3>> lines;
    glm::vec2 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const auto& line : pattern.gesture.lines)
        for (const auto& p : line.points) {
            // The first point sets both corners, so the origin is not counted as part of a
            // template drawn away from it.
            lo = first ? p : glm::min(lo, p);
            hi = first ? p : glm::max(hi, p);
            first = false;
        }
    if (first) return lines;
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // A template 2 wide and 1 high gets scale 1.6 and ends up 3.2 by 1.6. When all points coincide
    // the extent is zero, and scale 1 avoids the division.
    const float scale = extent > 0.0f ? WeaponLook::kPerfectLength / extent : 1.0f;
    const glm::vec2 grip = pattern.gesture.lines.front().points.front();
    for (const auto& line : pattern.gesture.lines) {
        std::vector<glm::vec3> out;
        std::vector<glm::vec3> corners;
        for (const auto& p : line.points) corners.emplace_back((p - grip) * scale, 0.0f);
        // Repeating the first corner lets the loop below fill the closing edge like the others.
        // Two points are left open, as closing them would only retrace the same edge.
        if (line.closedLine && corners.size() > 2) corners.push_back(corners.front());
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const int steps =
                std::max(1, static_cast<int>(glm::distance(corners[i], corners[i + 1]) / kEdgeStep));
            // Each edge adds its start but not its end, which the next edge adds as its own start;
            // the last corner follows after the loop. At least one step keeps the corner of a very
            // short edge.
            for (int k = 0; k < steps; ++k)
                out.push_back(
                    glm::mix(corners[i], corners[i + 1], static_cast<float>(k) / static_cast<float>(steps)));
        }
        if (!corners.empty()) out.push_back(corners.back());
        lines.push_back(std::move(out));
    }
    return lines;
}

eng::GameObject* BuildPerfectWeapon(eng::Scene& scene, eng::Transform* parent,
                                    std::shared_ptr<const GesturePattern> pattern) {
    eng::GameObject* root =
        scene.CreateObject("Perfect" + (pattern ? pattern->id : std::string("Weapon")), parent);
    auto mesh = std::make_shared<eng::Mesh>(root->name());
    eng::MeshData collision;
    eng::TubeSettings look;
    look.radius = WeaponLook::kPerfectRadius;
    look.sides = WeaponLook::kSides;
    eng::TubeSettings coarse = look;
    coarse.sides = 6;
    for (const auto& line : pattern ? WeaponLines(*pattern) : std::vector<std::vector<glm::vec3>>{{}}) {
        std::vector<eng::SplinePoint> points(line.begin(), line.end());
        eng::Mesh part, hull;
        eng::BuildSplineTube(points, 2, look, part);
        mesh->Append(part);
        eng::BuildSplineTube(points, 1, coarse, hull);
        // Each hull counts its indices from 0, so they are shifted by the vertices collected
        // before it: after 100 vertices, index 5 becomes 105. The base has to be read before the
        // insert.
        const auto base = static_cast<std::uint32_t>(collision.positions.size());
        collision.positions.insert(collision.positions.end(), hull.positions.begin(), hull.positions.end());
        for (auto i : hull.indices) collision.indices.push_back(base + i);
    }
    // A knob on the grip.
    mesh->Append(*eng::MakeSphereMesh(WeaponLook::kPerfectRadius * 1.6f, 12, 8));
    auto* renderer = root->AddComponent<eng::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(GoldMaterial());
    // The knob went into the visible mesh only, so the collider consists of the tubes alone.
    root->AddComponent<eng::MeshCollider>()->SetMesh(collision);
    root->AddComponent<Weapon>();
    return root;
}

}  // namespace

void RegisterWeaponPrefabs() {
    eng::Resources::RegisterTemplate(kDrawnWeaponPath, &BuildDrawnWeapon);
    const auto root = eng::Resources::ContentRoot();
    for (const GestureInfo& info :
         LoadGestureInfos(eng::Resources::FileFor(kGesturesPath), GesturePatternsFromContent(root))) {
        if (info.weapon3DBestAccuracy.empty()) continue;
        // Captured by value, because the builder can run long after this loop has ended and info
        // is out of scope.
        auto pattern = info.gesturePattern;
        eng::Resources::RegisterTemplate(info.weapon3DBestAccuracy,
                                         [pattern](eng::Scene& scene, eng::Transform* parent) {
                                             return BuildPerfectWeapon(scene, parent, pattern);
                                         });
    }
}

}  // namespace ink
