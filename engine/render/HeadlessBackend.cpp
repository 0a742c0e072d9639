/*
 * Counts the frames it is given and, when asked to keep textures, mirrors the ones each frame
 * refers to. Draw passes the texture of every mesh, batch, shadow and overlay command to Sync,
 * which compares versions, copies what changed and logs the block for TakeUploads.
 */
#include "engine/render/HeadlessBackend.h"

#include <algorithm>
#include <utility>

#include "engine/input/Input.h"

namespace eng {

glm::ivec2 HeadlessBackend::drawableSize() const {
    if (size_) return *size_;
    // At least 1 by 1, so that a zero window size never gives an empty drawable.
    return glm::max(glm::ivec2(Input::screenSize()), glm::ivec2(1));
}

void HeadlessBackend::Draw(const RenderFrame& frame) {
    ++framesDrawn_;
    if (!keepTextures_) return;
    for (const auto& view : frame.views) {
        for (const auto* list : {&view.opaque, &view.transparentMeshes})
            for (const auto& d : *list) Sync(d.texture);
        for (const auto& b : view.batches) Sync(b.texture);
        for (const auto& b : view.shadows) Sync(b.texture);
    }
    for (const auto& c : frame.overlay.commands) Sync(c.texture);
}

void HeadlessBackend::Sync(TextureId id) {
    const Texture* t = TextureStore::Get(id);
    if (!t) return;
    auto [it, fresh] = copies_.try_emplace(id.value);
    Copy& copy = it->second;
    // A texture used many times in one frame is copied and logged once, since its version then
    // matches.
    if (!fresh && copy.version == t->version) return;
    const TextureRect whole{0, 0, t->width, t->height};
    const TextureRect rect = fresh ? whole : TextureStore::ChangedSince(*t, copy.version);
    copy.version = t->version;
    copy.rgba.resize(t->rgba.size());
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        // Four bytes per pixel: in a texture 4 wide, a block at x = 1, row 2 starts at byte (2 * 4
        // + 1) * 4 = 36.
        const std::size_t from = (std::size_t(y) * t->width + rect.x) * 4;
        std::copy_n(t->rgba.begin() + std::ptrdiff_t(from), std::size_t(rect.width) * 4,
                    copy.rgba.begin() + std::ptrdiff_t(from));
    }
    uploads_.push_back({id, rect});
}

const std::vector<std::uint8_t>* HeadlessBackend::TextureCopy(TextureId id) const {
    auto it = copies_.find(id.value);
    return it == copies_.end() ? nullptr : &it->second.rgba;
}

std::vector<HeadlessBackend::Upload> HeadlessBackend::TakeUploads() {
    return std::exchange(uploads_, {});
}

}  // namespace eng
