/*
 * Works out how many window pixels one canvas unit takes and turns the UI trees into triangles.
 * The first canvas to be enabled hooks BuildDrawList into the 2D overlay; from then on each call
 * lays out the trees, collects the visible graphics, lets them fill a mesh, moves the vertices
 * into the list's pixels and uploads the font atlas last. The setters turn away or replace values
 * that ComputeScale could not divide by or blend with. The provider id and the serial counter are
 * shared by the canvases through the engine state.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/EngineState.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace eng {

namespace {
// The overlay's providers, the walker's canvases and the event systems start over with the engine too.
struct State {
    // Zero means that no provider is registered yet, which is what EnsureProvider tests.
    int providerId = 0;
    // Starts at 1 because a serial of 0 marks a canvas that has not been enabled.
    std::uint64_t nextSerial = 1;
};
int& ProviderId() {
    return EngineState<State>::Get().providerId;
}
std::uint64_t& NextSerial() {
    return EngineState<State>::Get().nextSerial;
}
void EnsureProvider() {
    if (!ProviderId()) ProviderId() = Overlay2D::AddProvider(Canvas::kOverlayOrder, &Canvas::BuildDrawList);
}
}  // namespace

// Written as a negated test so that NaN, which fails every comparison, is turned away too.
// ComputeScale divides by both components.
void Canvas::SetReferenceResolution(glm::vec2 r) {
    if (!(r.x > 0.0f && r.y > 0.0f)) {
        Log::Error("Canvas '{}': the reference resolution {}x{} must be positive; kept {}x{}",
                   gameObject().name(), r.x, r.y, referenceResolution_.x, referenceResolution_.y);
        return;
    }
    referenceResolution_ = r;
}

// NaN would pass through std::clamp unchanged, so a value that is not finite becomes the even
// blend instead.
void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = std::isfinite(m) ? std::clamp(m, 0.0f, 1.0f) : 0.5f;
}

void Canvas::SetScaleFactor(float s) {
    if (!(s > 0.0f) || !std::isfinite(s)) {
        Log::Error("Canvas '{}': a scale factor of {} is not positive; kept {}", gameObject().name(), s,
                   constantScale_);
        return;
    }
    constantScale_ = s;
}

// With a 1080x1920 reference and a 1080x2400 window, sx is 1 and sy is 1.25: Expand gives 1,
// Shrink 1.25, and a match of 0.5 gives 2^(0.5 * log2(1.25)), about 1.118.
float Canvas::ComputeScale(ScaleMode mode, glm::vec2 ref, float match, float constant, glm::vec2 window) {
    if (mode == ScaleMode::ConstantPixelSize) return constant;
    // A window without area would give a scale of zero, by which canvasSize then divides, and a
    // logarithm of zero in the blend.
    if (!(window.x > 0.0f && window.y > 0.0f)) return 1.0f;
    const float sx = window.x / ref.x, sy = window.y / ref.y;
    switch (mode) {
        case ScaleMode::Expand:
            return std::min(sx, sy);
        case ScaleMode::Shrink:
            return std::max(sx, sy);
        case ScaleMode::MatchWidthOrHeight:
            return std::exp2(std::log2(sx) + (std::log2(sy) - std::log2(sx)) * match);
        default:
            return 1.0f;
    }
}

bool Canvas::isRootCanvas() const {
    return rectTransform().parentRect() == nullptr;
}

float Canvas::scaleFactor() const {
    // A nested canvas takes the root's scale and its own mode is ignored. The check against this
    // keeps the call from recursing forever.
    if (!isRootCanvas())
        if (Canvas* root = rectTransform().rootCanvas(); root && root != this) return root->scaleFactor();
    return ComputeScale(scaleMode_, referenceResolution_, match_, constantScale_, Input::screenSize());
}

glm::vec2 Canvas::canvasSize() const {
    if (!isRootCanvas()) return rectTransform().rect().size();
    return Input::screenSize() / scaleFactor();
}

void Canvas::RefreshRootTransform() {
    if (!isRootCanvas()) return;
    const glm::vec2 window = Input::screenSize();
    const float s = scaleFactor();
    transform().SetLocalPosition({window.x * 0.5f, window.y * 0.5f, 0.0f});
    transform().SetLocalScale({s, s, 1.0f});
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    RefreshRootTransform();
}

void Canvas::OnEnable() {
    // Given once and kept when the canvas is disabled and enabled again, so its place among
    // separate trees does not change.
    if (!serial_) serial_ = NextSerial()++;
    CanvasWalker::Register(this);
    EnsureProvider();
    UiEventSystem::Ensure(gameObject().scene());
}

void Canvas::OnDisable() {
    CanvasWalker::Unregister(this);
}

void Canvas::ForceUpdateCanvases() {
    CanvasWalker::LayoutAll();
}

std::vector<Canvas*> Canvas::DrawOrder() {
    return CanvasWalker::DrawRoots();
}

void Canvas::BuildDrawList(DrawList2D& list, glm::vec2 windowSize) {
    // Static so that their storage is reused from call to call; they are refilled before use, and
    // the function must not be entered again while it runs.
    static std::vector<UiDrawItem> items;
    static UiMesh mesh;
    static std::vector<Vertex2D> verts;
    CanvasWalker::LayoutAll();
    CanvasWalker::Collect(items, true);
    // The list may be in drawable pixels (a high-density screen) while layout uses window pixels.
    const glm::vec2 screen = Input::screenSize();
    // Drawable pixels per window pixel, for example 2 when a 400 wide window has an 800 wide
    // drawable. An unknown size on either side falls back to 1.
    const glm::vec2 ratio = screen.x > 0 && screen.y > 0 && windowSize.x > 0 && windowSize.y > 0
                                ? windowSize / screen
                                : glm::vec2(1.0f);
    const glm::mat4 toList = glm::scale(glm::mat4(1.0f), glm::vec3(ratio, 1.0f));
    for (const UiDrawItem& item : items) {
        Graphic* g = item.graphic;
        const glm::vec4 mult = g->tint() * glm::vec4(1.0f, 1.0f, 1.0f, item.effect.alpha);
        // Tested before the mesh is built, so a fully transparent graphic costs no geometry.
        if (mult.a * g->alpha() <= 0.0f) continue;
        mesh.Clear();
        UiMeshContext ctx;
        ctx.rect = item.rect;
        ctx.pixelScale = item.pixelScale * ratio.x;
        g->PopulateMesh(mesh, ctx);
        if (mesh.empty()) continue;
        glm::mat4 m = toList * item.world;
        // Snapping needs axes that are neither rotated nor sheared. It rounds the origin alone, so
        // the size keeps its fraction.
        if (g->snapsToPixels() && m[1][0] == 0.0f && m[0][1] == 0.0f) {
            m[3][0] = std::round(m[3][0]);
            m[3][1] = std::round(m[3][1]);
        }
        verts.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const UiVertex& v = mesh.vertices[i];
            const glm::vec2 p{m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0],
                              m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1]};
            verts[i] = {p, v.uv, PackRgba(v.color * mult)};
        }
        list.AddTriangles(verts, mesh.indices, mesh.texture);
    }
    // Comes after the loop so that glyphs baked while the meshes were filled go up together.
    FontAtlas::Get().Upload();
}

}  // namespace eng
