#pragma once
// A small anti-aliased vector painter on the CPU for sprites made in code. Shapes are filled by
// their signed distance, so edges get exact one-pixel coverage at any size. Coordinates are
// pixels with y down (texture rows from the top); each fill is composited over what is there.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Color.h"

namespace eng {

class VectorCanvas {
public:
    // The colour at a point: solid, a gradient, or anything else.
    using Paint = std::function<Color(glm::vec2)>;
    static Paint Solid(Color c);
    static Paint LinearGradient(glm::vec2 from, Color fromColor, glm::vec2 to, Color toColor);

    VectorCanvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Shapes drawn after this are turned by angle (radians, clockwise on screen) about centre.
    void SetRotation(float angle, glm::vec2 centre);
    void ResetRotation() { SetRotation(0.0f, {0, 0}); }

    // softness widens the edge (a blur, for shadows); 1 is a crisp edge.
    void FillCircle(glm::vec2 centre, float radius, const Paint& paint, float softness = 1.0f);
    void FillRing(glm::vec2 centre, float radius, float thickness, const Paint& paint);
    void FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Paint& paint,
                         float softness = 1.0f);
    void FillPolygon(const std::vector<glm::vec2>& points, const Paint& paint);
    void StrokePolyline(const std::vector<glm::vec2>& points, float width, const Paint& paint);
    // Any shape given by its signed distance (negative inside) within a bounding box.
    void FillSdf(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& sdf, const Paint& paint,
                 float softness = 1.0f);
    // The same for a true distance, one that changes by at most a pixel per pixel of motion (min and max
    // of the Sd* functions, less a constant): runs of pixels far outside are passed over, and deep inside
    // the distance is not asked again. The pixels are the same as FillSdf's.
    void FillDistance(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& sdf,
                      const Paint& paint, float softness = 1.0f);

    // Straight-alpha RGBA bytes, rows from the top (what TextureStore takes).
    std::vector<std::uint8_t> Pixels() const;
    Color PixelAt(int x, int y) const;  // straight alpha

private:
    template <bool kDistance, class Sdf, class PaintAt>
    void Fill(glm::vec2 min, glm::vec2 max, const Sdf& sdf, const PaintAt& paint, float softness);
    glm::vec2 Local(glm::vec2 p) const;
    int width_, height_;
    std::vector<glm::vec4> premultiplied_;
    float angle_ = 0.0f;
    float cos_ = 1.0f, sin_ = 0.0f;  // of -angle_
    glm::vec2 centre_{0.0f};
};

// Signed distances (negative inside), for shapes of your own.
float SdCircle(glm::vec2 p, glm::vec2 centre, float radius);
float SdRoundedRect(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius);
float SdPolygon(glm::vec2 p, const std::vector<glm::vec2>& points);
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}  // namespace eng
