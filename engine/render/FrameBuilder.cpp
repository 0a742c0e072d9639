/*
 * Turns a scene into the draw data of a RenderFrame. Build gathers the live, enabled drawing
 * components once, then fills one view for each camera in depth order: meshes become MeshDraws,
 * while lines, particles and blob shadows become geometry in the view's shared vertex and index
 * buffers, with a DynamicBatch marking each run of indices. Opaque meshes are then sorted near to
 * far, and transparent meshes, lines and particles far to near within their sorting layer and
 * order. Buffers are reused between frames, so a view must be reset before it is filled.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/render/BlobShadow.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// Borrowed pointers, good only while the scene's components live; Gather refills the lists on each
// call.
struct Gathered {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<BlobShadow*> shadows;
};

enum class DrawKind : std::uint8_t { None, Camera, Mesh, Line, Particles, Shadow };

// A subclass takes the kind of the first base here that matches, so a class derived from
// MeshRenderer draws as a mesh.
DrawKind KindOf(Component* c) {
    if (dynamic_cast<Camera*>(c)) return DrawKind::Camera;
    if (dynamic_cast<MeshRenderer*>(c)) return DrawKind::Mesh;
    if (dynamic_cast<LineRenderer*>(c)) return DrawKind::Line;
    if (dynamic_cast<ParticleSystem*>(c)) return DrawKind::Particles;
    if (dynamic_cast<BlobShadow*>(c)) return DrawKind::Shadow;
    return DrawKind::None;
}

// Which component classes draw is asked once per class, not of every component every frame: most
// components (scripts, colliders, bodies) draw nothing. A short list, as a scene has few classes.
DrawKind CachedKindOf(Component* c) {
    thread_local std::vector<std::pair<const std::type_info*, DrawKind>> known;
    // typeid of the object gives its real class, so c must not be null. A type met at a second
    // address would only add another entry with the same answer.
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, kind] : known)
        if (t == type) return kind;
    const DrawKind kind = KindOf(c);
    known.emplace_back(type, kind);
    return kind;
}

// Kept between frames so that gathering allocates nothing once the scene has settled.
Gathered& Gather(Scene& scene) {
    thread_local Gathered g;
    g.cameras.clear();
    g.meshes.clear();
    g.lines.clear();
    g.particles.clear();
    g.shadows.clear();
    for (const auto& object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (c->destroyed() || !c->enabled()) continue;
            Component* comp = c.get();
            switch (CachedKindOf(comp)) {
                case DrawKind::Camera:
                    // The unchecked casts in this switch hold because KindOf's dynamic_cast to the
                    // same class succeeded for this very type.
                    g.cameras.push_back(static_cast<Camera*>(comp));
                    break;
                case DrawKind::Mesh:
                    g.meshes.push_back(static_cast<MeshRenderer*>(comp));
                    break;
                case DrawKind::Line:
                    g.lines.push_back(static_cast<LineRenderer*>(comp));
                    break;
                case DrawKind::Particles:
                    g.particles.push_back(static_cast<ParticleSystem*>(comp));
                    break;
                case DrawKind::Shadow:
                    g.shadows.push_back(static_cast<BlobShadow*>(comp));
                    break;
                case DrawKind::None:
                    break;
            }
        }
    }
    // Lower depth comes first, and cameras of equal depth keep scene order.
    std::stable_sort(g.cameras.begin(), g.cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return g;
}

// Empties a view for reuse, keeping its buffers.
void Reset(CameraView& v) {
    v.opaque.clear();
    v.transparentMeshes.clear();
    v.vertices.clear();
    v.indices.clear();
    v.shadows.clear();
    v.batches.clear();
    v.transparentQueue.clear();
}

bool InMask(const Camera& cam, const Component& c) {
    const int layer = c.gameObject().layer();
    // The mask has bits for layers 0 to 31; others are always seen, which also keeps the shift in
    // range. A mask of 5 shows layers 0 and 2.
    if (layer < 0 || layer > 31) return true;
    return (cam.cullingMask >> layer) & 1u;
}

// Corners go round from the bottom-left. The v coordinate is 1 at the bottom, as texture rows run
// from the top.
void AddQuad(CameraView& v, const glm::vec3 corners[4], std::uint32_t rgba) {
    const auto base = static_cast<std::uint32_t>(v.vertices.size());
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) v.vertices.push_back({corners[i], uvs[i], rgba});
    v.indices.insert(v.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Builds a ribbon that faces the camera: two vertices a point, pushed apart across both the line
// and the view direction, then two triangles a segment. It depends on the camera, so it is built
// again for each view.
void AddLine(CameraView& v, const LineRenderer& line, const glm::mat4& cameraToWorld, bool orthographic) {
    std::vector<glm::vec3> pts = line.WorldPositions();
    // A loop ends on a copy of its first point, which gives the closing segment; two points have
    // nothing to enclose.
    if (line.loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    const std::size_t n = pts.size();
    thread_local std::vector<float> along;
    along.assign(n, 0.0f);
    // Distance along the line up to each point: segments of 1 and 3 give 0, 1, 4, hence t of 0,
    // 0.25 and 1, so width and colour follow length and not point count.
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    const float total = along.back();
    const glm::vec3 camPos = glm::vec3(cameraToWorld[3]);
    const glm::vec3 camBack = glm::normalize(glm::vec3(cameraToWorld[2]));
    const Color tint = line.material ? line.material->color() : Color(1.0f);

    DynamicBatch batch;
    batch.kind = DynamicKind::Line;
    batch.texture = line.material ? line.material->texture() : TextureId{};
    batch.blend = line.material ? line.material->blend() : BlendMode::Transparent;
    // Lines go through the sorted queue with the other blended draws, so an opaque material is
    // blended too.
    if (batch.blend == BlendMode::Opaque) batch.blend = BlendMode::Transparent;
    batch.firstIndex = static_cast<std::uint32_t>(v.indices.size());
    batch.sortingLayer = SortingLayers::IndexOf(line.sortingLayerName);
    batch.sortingOrder = line.sortingOrder;
    batch.objectName = line.gameObject().name();

    const auto base = static_cast<std::uint32_t>(v.vertices.size());
    glm::vec3 lastSide(0.0f, 1.0f, 0.0f);
    float nearest = 1e30f;
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction from the neighbour before to the one after, so both
        // segments at a bend share one pair of vertices; the ends use their single segment.
        const glm::vec3 a = pts[i == 0 ? 0 : i - 1], b = pts[i + 1 < n ? i + 1 : n - 1];
        glm::vec3 tangent = b - a;
        // An orthographic camera looks the same way at every point, so its back axis replaces the
        // direction to its position.
        const glm::vec3 toCam = orthographic ? camBack : camPos - pts[i];
        glm::vec3 side = glm::cross(tangent, toCam);
        const float len = glm::length(side);
        // The cross product vanishes where the line points at the camera or the neighbours
        // coincide; the last side is kept there, since dividing by zero would give NaN.
        side = len > 1e-9f ? side / len : lastSide;
        lastSide = side;
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        const float half = 0.5f * std::max(0.0f, line.WidthAt(t));
        const std::uint32_t rgba = PackRgba((line.startColor + (line.endColor - line.startColor) * t) * tint);
        v.vertices.push_back({pts[i] - side * half, {t, 0.0f}, rgba});
        v.vertices.push_back({pts[i] + side * half, {t, 1.0f}, rgba});
        // The nearest point stands for the whole line in sorting, as a batch has a single
        // distance.
        nearest = std::min(nearest, glm::distance(camPos, pts[i]));
    }
    // The first segment uses vertices 0, 1, 3 and 0, 3, 2 past base; n points make 6 * (n - 1)
    // indices.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + 2 * i;
        v.indices.insert(v.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    batch.indexCount = static_cast<std::uint32_t>(v.indices.size()) - batch.firstIndex;
    batch.distance = nearest;
    v.batches.push_back(batch);
}

// Particles become squares along the camera's right and up axes, so they lie parallel to the image
// plane. Far ones come first, because blending depends on order and the batch is one run of
// indices.
void AddParticles(CameraView& v, const ParticleSystem& ps, const glm::mat4& cameraToWorld) {
    if (ps.particleCount() == 0) return;
    const glm::vec3 right = glm::vec3(cameraToWorld[0]), up = glm::vec3(cameraToWorld[1]);
    const glm::vec3 camPos = glm::vec3(cameraToWorld[3]);
    const Color tint = ps.material ? ps.material->color() : Color(1.0f);

    struct Item {
        glm::vec3 pos;
        float dist;
        const Particle* p;
    };
    thread_local std::vector<Item> items;
    items.clear();
    for (const auto& p : ps.particles()) {
        const glm::vec3 pos = ps.WorldPositionOf(p);
        items.push_back({pos, glm::distance(pos, camPos), &p});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });

    DynamicBatch batch;
    batch.kind = DynamicKind::Particles;
    batch.texture =
        ps.material && ps.material->texture() ? ps.material->texture() : BuiltinTextures::SoftDot();
    batch.blend = ps.material ? ps.material->blend() : BlendMode::Transparent;
    if (batch.blend == BlendMode::Opaque) batch.blend = BlendMode::Transparent;
    batch.firstIndex = static_cast<std::uint32_t>(v.indices.size());
    batch.sortingLayer = SortingLayers::IndexOf(ps.sortingLayerName);
    batch.sortingOrder = ps.sortingOrder;
    batch.objectName = ps.gameObject().name();
    batch.distance = items.empty() ? 0.0f : items.back().dist;
    for (const auto& it : items) {
        const float h = 0.5f * ps.SizeOf(*it.p);
        const glm::vec3 r = right * h, u = up * h;
        const glm::vec3 corners[4] = {it.pos - r - u, it.pos + r - u, it.pos + r + u, it.pos - r + u};
        AddQuad(v, corners, PackRgba(ps.ColorOf(*it.p) * tint));
    }
    batch.indexCount = static_cast<std::uint32_t>(v.indices.size()) - batch.firstIndex;
    v.batches.push_back(batch);
}

void AddShadow(CameraView& v, const BlobShadow& shadow) {
    const glm::vec3 p = shadow.transform().position();
    const float strength = shadow.StrengthAt(p);
    if (strength <= 0.0f || shadow.radius <= 0.0f) return;
    // Higher objects cast a wider, fainter blob.
    const float r = shadow.radius * (1.0f + 0.5f * (1.0f - shadow.StrengthAt(p.y)));
    // Raised slightly so that it does not fight a ground surface at that height in the depth test.
    const float y = shadow.groundHeight + 0.01f;
    const glm::vec3 corners[4] = {
        {p.x - r, y, p.z + r}, {p.x + r, y, p.z + r}, {p.x + r, y, p.z - r}, {p.x - r, y, p.z - r}};
    DynamicBatch batch;
    batch.kind = DynamicKind::Shadow;
    batch.texture = BuiltinTextures::SoftDot();
    batch.blend = BlendMode::Transparent;
    batch.firstIndex = static_cast<std::uint32_t>(v.indices.size());
    batch.objectName = shadow.gameObject().name();
    AddQuad(v, corners, PackRgba(Color(0.05f, 0.07f, 0.15f, shadow.opacity * strength)));
    batch.indexCount = 6;
    v.shadows.push_back(batch);
}

// Build has already checked that r has a mesh. The distance is measured from the model's origin
// here; it serves the transparent sort, while Build overwrites it for opaque draws.
MeshDraw MakeDraw(const MeshRenderer& r, const glm::vec3& camPos) {
    MeshDraw d;
    d.mesh = r.mesh();
    d.model = r.transform().localToWorldMatrix();
    static const auto fallback = Material::Create("Default");
    const Material& m = r.sharedMaterial() ? *r.sharedMaterial() : *fallback;
    d.color = m.color();
    d.shading = m.shading();
    d.blend = m.blend();
    d.texture = m.texture();
    d.doubleSided = m.doubleSided();
    d.emission = m.emission();
    d.sortingLayer = SortingLayers::IndexOf(r.sortingLayerName);
    d.sortingOrder = r.sortingOrder;
    d.distance = glm::distance(glm::vec3(d.model[3]), camPos);
    d.objectName = r.gameObject().name();
    return d;
}

}  // namespace

void FrameBuilder::Build(Scene& scene, glm::ivec2 size, RenderFrame& frame) {
    frame.size = glm::max(size, glm::ivec2(1));
    const Gathered& g = Gather(scene);
    // Views beyond the camera count are dropped; the others keep their buffers.
    frame.views.resize(g.cameras.size());
    const RenderSettings& settings = RenderSettings::Get();
    const DirectionalLight* light = DirectionalLight::Find();

    for (std::size_t c = 0; c < g.cameras.size(); ++c) {
        Camera* cam = g.cameras[c];
        CameraView& v = frame.views[c];
        Reset(v);
        const glm::vec4 r = cam->rect;
        // The camera's rect is in fractions of the frame: 0.5, 0, 0.5, 1 in 800 by 600 gives 400,
        // 0, 400, 600. The minimum of one pixel keeps the aspect ratio below from dividing by
        // zero.
        v.viewport = glm::ivec4(static_cast<int>(std::lround(r.x * frame.size.x)),
                                static_cast<int>(std::lround(r.y * frame.size.y)),
                                std::max(1, static_cast<int>(std::lround(r.z * frame.size.x))),
                                std::max(1, static_cast<int>(std::lround(r.w * frame.size.y))));
        const glm::mat4 cameraToWorld = cam->cameraToWorldMatrix();
        v.view = glm::inverse(cameraToWorld);
        v.projection =
            cam->projectionMatrixFor(static_cast<float>(v.viewport.z) / static_cast<float>(v.viewport.w));
        v.position = glm::vec3(cameraToWorld[3]);
        v.clear = cam->clearFlags;
        v.background = cam->backgroundColor;
        v.skyTop = settings.skyTop;
        v.skyBottom = settings.skyBottom;
        v.cameraName = cam->gameObject().name();
        if (light) {
            v.lightDirection = glm::normalize(light->direction());
            v.lightColor = light->color * light->intensity;
        } else {
            v.lightDirection = glm::normalize(settings.defaultLightDirection);
            v.lightColor = Color(1.0f);
        }
        v.ambientSky = settings.ambientSky * settings.ambientIntensity;
        v.ambientGround = settings.ambientGround * settings.ambientIntensity;

        for (MeshRenderer* mr : g.meshes) {
            if (!mr->visible || !mr->mesh() || mr->mesh()->indices.empty() || !InMask(*cam, *mr)) continue;
            MeshDraw d = MakeDraw(*mr, v.position);
            (d.blend == BlendMode::Opaque ? v.opaque : v.transparentMeshes).push_back(std::move(d));
        }
        for (BlobShadow* bs : g.shadows)
            if (InMask(*cam, *bs)) AddShadow(v, *bs);
        for (LineRenderer* lr : g.lines)
            if (lr->visible && InMask(*cam, *lr)) AddLine(v, *lr, cameraToWorld, cam->orthographic);
        for (ParticleSystem* ps : g.particles)
            if (ps->visible && InMask(*cam, *ps)) AddParticles(v, *ps, cameraToWorld);

        // Opaque draws front to back, by the middle of each mesh's bounds: what a nearer mesh
        // covers then fails the depth test before it is shaded (a software renderer shades every
        // pixel it lets through; the walkway's top hid half its block, the near hills the far).
        for (MeshDraw& d : v.opaque)
            d.distance =
                glm::distance(glm::vec3(d.model * glm::vec4(d.mesh->boundsCenter(), 1.0f)), v.position);
        std::stable_sort(v.opaque.begin(), v.opaque.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
        // Queue entries are indices into transparentMeshes and batches, so neither may be
        // reordered after this.
        for (std::uint32_t i = 0; i < v.transparentMeshes.size(); ++i)
            v.transparentQueue.push_back({true, i});
        for (std::uint32_t i = 0; i < v.batches.size(); ++i) v.transparentQueue.push_back({false, i});
        // Smaller keys draw first, and the negated distance puts farther items ahead: 10 before 4
        // in the same layer and order. On a tie the stable sort keeps meshes before batches.
        auto key = [&v](const TransparentItem& it) {
            if (it.isMesh) {
                const auto& d = v.transparentMeshes[it.index];
                return std::make_tuple(d.sortingLayer, d.sortingOrder, -d.distance);
            }
            const auto& b = v.batches[it.index];
            return std::make_tuple(b.sortingLayer, b.sortingOrder, -b.distance);
        };
        std::stable_sort(v.transparentQueue.begin(), v.transparentQueue.end(),
                         [&](const TransparentItem& a, const TransparentItem& b) { return key(a) < key(b); });
    }
    // Runs once a frame, not per camera, and even when the scene has no camera.
    Overlay2D::Build(frame.overlay, glm::vec2(frame.size));
}

}  // namespace eng
