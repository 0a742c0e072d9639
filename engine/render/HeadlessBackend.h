#pragma once
// The back end without a GPU: draws nothing, remembers how many frames it was given.
// Its size is the window size the input source reports, unless one is fixed.
// Asked to, it also keeps copies of the textures a frame uses, brought up to date the way the GPU's
// are (the changed block only), and the blocks it sent: tests see what a frame would upload.
#include <map>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/TextureStore.h"

namespace eng {

class HeadlessBackend final : public RenderBackend {
public:
    struct Upload {
        TextureId texture;
        TextureRect rect;
    };

    explicit HeadlessBackend(std::optional<glm::ivec2> size = std::nullopt) : size_(size) {}
    const char* name() const override { return "headless"; }
    glm::ivec2 drawableSize() const override;
    void Draw(const RenderFrame& frame) override;
    long framesDrawn() const { return framesDrawn_; }

    void KeepTextures(bool keep) { keepTextures_ = keep; }
    // Null for a texture no frame used since KeepTextures(true).
    const std::vector<std::uint8_t>* TextureCopy(TextureId id) const;
    // The blocks sent since the last call, oldest first.
    std::vector<Upload> TakeUploads();

private:
    struct Copy {
        std::uint32_t version = 0;
        std::vector<std::uint8_t> rgba;
    };
    void Sync(TextureId id);

    std::optional<glm::ivec2> size_;
    long framesDrawn_ = 0;
    bool keepTextures_ = false;
    std::map<std::uint32_t, Copy> copies_;
    std::vector<Upload> uploads_;
};

}  // namespace eng
