#pragma once
// The UI components of one object, found in a single pass over its components. Disabled ones are
// included (a disabled canvas still hides its subtree); destroyed ones are not.
#include <array>

#include "engine/ui/UiBehaviour.h"

namespace eng {

class RectTransform;
class Canvas;
class GraphicRaycaster;
class CanvasGroup;
class Graphic;
class Button;
class LayoutGroup;
class LayoutItem;
class SizeFitter;
class GameObject;

struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    LayoutItem* layoutItem = nullptr;
    SizeFitter* fitter = nullptr;
    std::array<Graphic*, 4> graphics{};  // in component order; more than four are not drawn
    int graphicCount = 0;

    // Cached on the object's RectTransform while its component list stays the same.
    static UiParts Of(const GameObject& object);

private:
    static UiParts Scan(const GameObject& object);
};

}  // namespace eng
