#pragma once
// The game's icons and panels, drawn in code into TextureStore textures on first use (and again
// after the store is cleared). Names: "coin", "gem", "key", "chest", "flag_0".."flag_7", "panel"
// (white, rounded, with its soft shadow; nine-slice), "button" (white rounded, nine-slice, tint it),
// "circle", "lock", "play", "hand" (a pointing hand; place it by handTip). Icons are 256 px so they stay
// crisp when drawn large on a phone.
//
//   auto coin = eng::CodeSprites::Get("coin");
//   image->SetSprite(eng::Sprite::FromTexture(coin.texture, coin.border));
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/TextureStore.h"

namespace eng {

struct CodeSprite {
    TextureId texture;       // 0 for an unknown name
    glm::ivec2 size{0};      // pixels
    glm::vec4 border{0.0f};  // nine-slice insets in pixels: left, bottom, right, top
    explicit operator bool() const { return static_cast<bool>(texture); }
};

class CodeSprites {
public:
    // Draws every sprite now (start-up), so the first screen does not pay for it.
    static void CreateAll();
    // An unknown name logs once and returns an empty sprite.
    static CodeSprite Get(const std::string& name);
    static const std::vector<std::string>& names();
    static int flagCount() { return 8; }
    // Where the fingertip of "hand" is, in its pixels (y down), so the hand can be placed by its tip.
    static glm::vec2 handTip();
};

}  // namespace eng
