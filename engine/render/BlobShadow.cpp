#include "engine/render/BlobShadow.h"

#include <algorithm>

namespace eng {

float BlobShadow::StrengthAt(float y) const {
    const float h = y - groundHeight;
    if (h < -0.05f || fadeHeight <= 0.0f) return 0.0f;
    return std::clamp(1.0f - h / fadeHeight, 0.0f, 1.0f);
}

}  // namespace eng
