/*
 * Paints a 64 by 64 white dot once and hands out its texture id until the store no longer holds
 * it.
 */
#include "engine/render/BuiltinTextures.h"

#include <algorithm>
#include <cmath>

namespace eng {

TextureId BuiltinTextures::SoftDot() {
    static TextureId id{};
    static const char* kName = "builtin/soft-dot";
    // The remembered id counts only while the store has a texture of this name under it.
    if (const Texture* t = TextureStore::Get(id); t && t->name == kName) return id;
    constexpr int n = 64;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Pixel centres map to -1..1 evenly: column 0 gives -0.984 and column 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            const float soft = a * a * (3.0f - 2.0f * a);  // smoothstep: a soft middle, no hard rim
            std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
            // White even where alpha is 0, so filtering brings in no dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(soft * 255.0f + 0.5f);
        }
    }
    id = TextureStore::Create(n, n, std::move(px), true, kName);
    return id;
}

}  // namespace eng
