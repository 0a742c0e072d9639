/*
 * Turns a height, and optionally a place on bounded ground, into a shadow strength from 0 to 1.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

namespace eng {

float BlobShadow::StrengthAt(float y) const {
    const float h = y - groundHeight;
    // Sinking up to 0.05 still counts as standing; the clamp below holds that at 1.
    if (h < -0.05f || fadeHeight <= 0.0f) return 0.0f;
    return std::clamp(1.0f - h / fadeHeight, 0.0f, 1.0f);
}

float BlobShadow::StrengthAt(glm::vec3 p) const {
    const float height = StrengthAt(p.y);
    if (height <= 0.0f || radius <= 0.0f) return 0.0f;
    // Distance inside the nearest rim (negative outside).
    const float inside = std::min(std::min(p.x - groundMin.x, groundMax.x - p.x),
                                  std::min(p.z - groundMin.y, groundMax.y - p.z));
    // With radius 0.6, a point 0.3 inside the rim gets half the height's strength.
    return height * std::clamp(inside / radius, 0.0f, 1.0f);
}

}  // namespace eng
