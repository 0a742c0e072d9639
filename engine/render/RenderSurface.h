#pragma once
// Where an OpenGL back end draws: a window (or anything else with a current GL context).
#include <glm/glm.hpp>

namespace eng {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual glm::ivec2 drawableSize() const = 0;  // pixels
    virtual void Present() = 0;                   // shows the finished frame
};

}  // namespace eng
