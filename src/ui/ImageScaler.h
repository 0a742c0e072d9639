#pragma once
// ImageScaler: gives an image its sprite's aspect ratio. The anchors decide one side (the width
// for Width, the height for Height); the other follows from the sprite's pixel size. Runs when the
// object wakes; call Refresh after changing the sprite or the anchors.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ink {

class ImageScaler : public eng::Component {
public:
    ENG_COMPONENT(ImageScaler)

    enum class ScaleType { Width = 0, Height = 1 };

    // The image to fit (the one on this object when unset).
    eng::Ref<eng::Image> image;
    ScaleType scaleType = ScaleType::Width;
    // Its own rectangle, taken at refresh.
    eng::Ref<eng::RectTransform> rectTransform;

    void Refresh();
    // Same as Refresh, for a tool button.
    void AA() { Refresh(); }

    void Awake() override { Refresh(); }
};

}  // namespace ink
