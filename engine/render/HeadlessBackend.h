#pragma once
// The back end without a GPU: draws nothing, remembers how many frames it was given.
// Its size is the window size the input source reports, unless one is fixed.
#include <optional>

#include "engine/render/RenderBackend.h"

namespace eng {

class HeadlessBackend final : public RenderBackend {
public:
    explicit HeadlessBackend(std::optional<glm::ivec2> size = std::nullopt) : size_(size) {}
    const char* name() const override { return "headless"; }
    glm::ivec2 drawableSize() const override;
    void Draw(const RenderFrame&) override { ++framesDrawn_; }
    long framesDrawn() const { return framesDrawn_; }

private:
    std::optional<glm::ivec2> size_;
    long framesDrawn_ = 0;
};

}  // namespace eng
