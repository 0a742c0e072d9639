#pragma once
// StrokeOverlay: shows the stroke being drawn above the interface and under the finger. It maps the
// drawer's line back onto the panel and draws it in the 2D overlay as a white ribbon with a dark
// outline, as wide as the line renderer's width (world units, seen through the drawer's camera).
#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"
#include "src/drawing/Drawer.h"
#include "engine/scene/Fresh.h"

namespace ink {

class StrokeOverlay : public eng::Component {
public:
    ENG_COMPONENT(StrokeOverlay)

    static constexpr int kOverlayOrder = 150;  // above the canvases

    StrokeOverlay() = default;
    StrokeOverlay(const StrokeOverlay&);  // the compiler's, made where the referenced types are complete

    eng::Ref<Drawer> drawer;
    eng::Color fillColor = eng::Rgb(0xFFFFFF);
    eng::Color outlineColor = eng::Rgb(0x1D3557);
    float outlineWidth = 8.0f;  // canvas units on each side

    // Adds the stroke's triangles (window pixels) to the list; nothing without a stroke.
    void Build(eng::DrawList2D& list) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Fresh<int> providerId_{-1};
};

}  // namespace ink
