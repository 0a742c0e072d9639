#pragma once
// One way of putting a RenderFrame somewhere: the OpenGL window or nowhere (headless).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace eng {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual glm::ivec2 drawableSize() const = 0;
    virtual void Draw(const RenderFrame& frame) = 0;
    virtual void Present() {}
    // The pixels of what Draw just drew, rows from the top, RGBA. False when there are none.
    virtual bool ReadPixels(glm::ivec2& size, std::vector<std::uint8_t>& rgba) { return false; }
};

}  // namespace eng
