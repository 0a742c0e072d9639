/*
 * Draws the drawer's raw stroke over the panel as two stacked ribbons, from an overlay callback
 * registered while the component is enabled. Each build maps the world points back to the panel
 * and on to window pixels, with no cached geometry, so it follows a resized window. Once the
 * drawer clears its line, nothing is drawn.
 */
#include "src/drawing/StrokeOverlay.h"

#include <cmath>
#include <vector>

namespace ink {

namespace {

constexpr int kJointCorners = 10;
constexpr float kTwoPi = 6.28318530717958647692f;

// A triangle fan around the centre. The modulo closes the circle: with ten corners the last
// triangle uses indices 0, 10 and 1.
void AddDisc(eng::DrawList2D& list, glm::vec2 c, float r, std::uint32_t rgba) {
    std::vector<eng::Vertex2D> v;
    std::vector<std::uint32_t> idx;
    v.push_back({c, {0.5f, 0.5f}, rgba});
    for (int i = 0; i < kJointCorners; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / kJointCorners;
        v.push_back({c + r * glm::vec2(std::cos(a), std::sin(a)), {0.5f, 0.5f}, rgba});
        idx.insert(idx.end(), {0u, 1u + static_cast<std::uint32_t>(i),
                               1u + static_cast<std::uint32_t>((i + 1) % kJointCorners)});
    }
    list.AddTriangles(v, idx);
}

void AddSegment(eng::DrawList2D& list, glm::vec2 a, glm::vec2 b, float r, std::uint32_t rgba) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    // A resting finger leaves equal neighbours, which have no direction to divide by; their discs
    // still mark the spot.
    if (len < 1e-4f) return;
    // The perpendicular with length r: from (0, 0) to (10, 0) with r = 3 it is (0, 3), so the quad
    // spans y from -3 to 3.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * r;
    const glm::vec2 corners[4] = {a - n, b - n, b + n, a + n};
    const glm::vec2 uvs[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    list.AddQuad(corners, uvs, rgba);
}

void AddRibbon(eng::DrawList2D& list, const std::vector<glm::vec2>& pts, float r, std::uint32_t rgba) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) AddSegment(list, pts[i], pts[i + 1], r, rgba);
    // Discs fill the wedges between segments at bends and round off both ends. A stroke of one
    // point has no segment and shows as a single disc.
    for (const glm::vec2& p : pts) AddDisc(list, p, r, rgba);
}

}  // namespace

StrokeOverlay::StrokeOverlay(const StrokeOverlay&) = default;

void StrokeOverlay::Build(eng::DrawList2D& list) const {
    const Drawer* d = drawer.Get();
    const eng::LineRenderer* line = d ? d->LineRendererDraw() : nullptr;
    if (!line || line->positionCount() == 0) return;
    const DrawPanel panel = d->CurrentPanel();
    if (!panel.valid()) return;
    const auto& world = line->GetPositions();
    // Undoes the offset subtracted in FreeDraw and then the division in ScreenToCanvas.
    auto toWindow = [&](glm::vec2 onPanel) {
        return panel.canvasOrigin + (panel.offset + onPanel) * panel.pixelsPerUnit;
    };
    std::vector<glm::vec2> pts;
    pts.reserve(world.size());
    for (const glm::vec3& w : world) pts.push_back(toWindow(d->PanelPointOf(w)));
    // The line's width in world units, measured on the panel through the same camera.
    float unitsPerWorld = 100.0f;
    if (const eng::Camera* c = d->cam.Get())
        unitsPerWorld = glm::length(d->PanelPointOf(world.front() + c->transform().up()) -
                                    d->PanelPointOf(world.front()));
    // A width of 0.6 at 100 units per world unit and 0.5 pixels per unit gives 0.5 * 0.6 * 100 *
    // 0.5 = 15 pixels.
    const float half = 0.5f * line->startWidth * unitsPerWorld * panel.pixelsPerUnit;
    // The outline goes first, so the fill covers its middle and leaves a rim of outlineWidth
    // canvas units.
    AddRibbon(list, pts, half + outlineWidth * panel.pixelsPerUnit, eng::PackRgba(outlineColor));
    AddRibbon(list, pts, half, eng::PackRgba(fillColor));
}

void StrokeOverlay::OnEnable() {
    // A negative id means not registered. The callback captures this, so it must be removed before
    // the component goes away.
    if (providerId_ >= 0) return;
    providerId_ =
        eng::Overlay2D::AddProvider(kOverlayOrder, [this](eng::DrawList2D& list, glm::vec2) { Build(list); });
}

void StrokeOverlay::OnDisable() {
    if (providerId_ < 0) return;
    eng::Overlay2D::RemoveProvider(providerId_);
    providerId_ = -1;
}

}  // namespace ink
