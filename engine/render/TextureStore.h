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

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
    bool linearFilter = true;
    std::uint32_t version = 1;       // bumped by Update
    std::string name;
};

class TextureStore {
public:
    static TextureId Create(int width, int height, std::vector<std::uint8_t> rgba, bool linearFilter = true,
                            std::string name = {});
    static void Update(TextureId id, std::vector<std::uint8_t> rgba);
    static const Texture* Get(TextureId id);  // null for unknown ids
    static void Release(TextureId id);
    static std::uint32_t count();
    static void Clear();  // the engine's shutdown
};

}  // namespace eng
