/*
 * Stores the points of a line and hands them out in world space. Index errors are logged rather
 * than thrown, and simplifying replaces the stored points, so indices held from before no longer
 * fit.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/LineSimplify.h"
#include "engine/scene/GameObject.h"

namespace eng {

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0; cast as it is, it would turn into a huge size.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer '{}': position index {} is outside 0..{}", name(), index,
                   positionCount() - 1);
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer '{}': position index {} is outside 0..{}", name(), index,
                   positionCount() - 1);
        return glm::vec3(0.0f);
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::Simplify(float tolerance) {
    positions_ = SimplifyLine(positions_, tolerance);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    // World-space points are returned untouched, so moving the object does not move the line.
    if (useWorldSpace) return positions_;
    const glm::mat4 m = transform().localToWorldMatrix();
    std::vector<glm::vec3> out;
    out.reserve(positions_.size());
    // The w of 1 makes the matrix's translation apply to the point.
    for (const auto& p : positions_) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    return out;
}

}  // namespace eng
