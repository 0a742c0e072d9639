#include "src/ui/ImageScaler.h"

#include "engine/log/Log.h"

namespace ink {

void ImageScaler::Refresh() {
    rectTransform = &eng::RectTransform::Of(gameObject());
    if (!image) image = gameObject().GetComponent<eng::Image>();
    if (!image) return;
    const glm::vec2 s = image->sprite().size;
    // A sprite without a size has no aspect: leave the rectangle as it is rather than fill it with
    // infinities.
    if (s.x <= 0.0f || s.y <= 0.0f) {
        eng::Log::Warning("ImageScaler on {}: the image has no sprite size, nothing to scale to",
                          gameObject().name());
        return;
    }
    rectTransform->SetSizeDelta({0.0f, 0.0f});
    const glm::vec2 r = rectTransform->rect().size();
    const float k = scaleType == ScaleType::Width ? r.x / s.x : r.y / s.y;
    rectTransform->SetSizeDelta({k * s.x - r.x, k * s.y - r.y});
}

}  // namespace ink
