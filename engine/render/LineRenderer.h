#pragma once
// A polyline drawn as a ribbon that faces the camera, its width and colour running from the
// start values to the end values along its length.
//
//   auto* line = object->AddComponent<eng::LineRenderer>();
//   line->startWidth = line->endWidth = 0.6f;
//   line->SetPositionCount(line->positionCount() + 1);
//   line->SetPosition(line->positionCount() - 1, worldPoint);
//   line->Simplify(0.5f);
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
public:
    ENG_COMPONENT(LineRenderer)

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    bool useWorldSpace = true;  // false: positions are in the object's local space
    bool loop = false;          // joins the last point back to the first
    // Null draws unlit white; the material colour multiplies the start/end colours.
    std::shared_ptr<Material> material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) is logged and ignored (GetPosition returns the origin).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& GetPositions() const { return positions_; }
    // Removes the points that lie within tolerance of the simplified line (Ramer–Douglas–Peucker).
    void Simplify(float tolerance);

    // The points in world space.
    std::vector<glm::vec3> WorldPositions() const;
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace eng
