#pragma once
// Textures as RGBA pixels kept on the CPU. Back ends upload a texture when its version changes,
// so code that makes sprites or font atlases never needs a GL context (and works headless).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct TextureId {
    std::uint32_t value = 0;  // 0: the built-in 1x1 white texture
    bool operator==(const TextureId&) const = default;
    explicit operator bool() const { return value != 0; }
};

// A block of a texture's pixels, y from the top row.
struct TextureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const TextureRect&) const = default;
};

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
    bool linearFilter = true;
    std::uint32_t version = 1;  // bumped by Update and UpdateRegion
    std::string name;
    // The blocks UpdateRegion changed after version regionsFrom, oldest first: a back end a few
    // versions behind sends only their union (a whole font atlas is megabytes per new glyph).
    struct Change {
        std::uint32_t version;
        TextureRect rect;
    };
    std::vector<Change> changes;
    std::uint32_t regionsFrom = 1;
};

class TextureStore {
public:
    static TextureId Create(int width, int height, std::vector<std::uint8_t> rgba, bool linearFilter = true,
                            std::string name = {});
    static void Update(TextureId id, std::vector<std::uint8_t> rgba);
    // Copies rect.width x rect.height RGBA pixels (rows from the top, stridePixels apart, rect.width
    // when 0) into the texture at rect's corner. The part outside the texture is left out.
    static void UpdateRegion(TextureId id, TextureRect rect, const std::uint8_t* rgba, int stridePixels = 0);
    // What changed after `version` (a version the caller has): empty when nothing, the whole
    // texture when the changes since then are not known block by block.
    static TextureRect ChangedSince(const Texture& texture, std::uint32_t version);
    static const Texture* Get(TextureId id);  // null for unknown ids
    static void Release(TextureId id);
    static std::uint32_t count();
    static void Clear();  // the engine's shutdown
};

}  // namespace eng
