#include "engine/render/HeadlessBackend.h"

#include "engine/input/Input.h"

namespace eng {

glm::ivec2 HeadlessBackend::drawableSize() const {
    if (size_) return *size_;
    return glm::max(glm::ivec2(Input::screenSize()), glm::ivec2(1));
}

}  // namespace eng
