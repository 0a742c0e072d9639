#pragma once
// Icons and panels drawn in code into TextureStore textures on first use (and again after the store
// is cleared). The engine's own: "flag_0".."flag_7", "panel" (white, rounded, with its soft shadow;
// nine-slice), "button" (white rounded, nine-slice, tint it), "circle", "lock", "play", "hand" (a
// pointing hand; place it by handTip). A game adds its own pictures with Register at start-up.
// Icons are 256 px so they stay crisp when drawn large on a phone. The engine's own are painted once a
// process, on worker threads from the first use of CodeSprites on (where there are threads), so that
// the first screen seldom waits for them; a game can hand over pictures it paints the same way.
//
//   eng::CodeSprites::Register("coin", [] { return DrawCoin(); });
//   auto coin = eng::CodeSprites::Get("coin");
//   image->SetSprite(eng::Sprite::FromTexture(coin.texture, coin.border));
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/render/VectorCanvas.h"

namespace eng {

struct CodeSprite {
    TextureId texture;       // 0 for an unknown name
    glm::ivec2 size{0};      // pixels
    glm::vec4 border{0.0f};  // nine-slice insets in pixels: left, bottom, right, top
    explicit operator bool() const { return static_cast<bool>(texture); }
};

// A picture turned into texture bytes (straight alpha, rows from the top).
struct PaintedSprite {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    static PaintedSprite From(const VectorCanvas& canvas);
};

// A picture painted once a process: on a worker from Start on, or by the first to ask for it if no
// worker has begun it yet (so that a busy machine's late worker keeps nobody waiting).
class BackgroundPainting {
public:
    static std::shared_ptr<BackgroundPainting> Start(std::function<VectorCanvas()> paint);
    // Paints it here if nobody has begun it, else waits for it.
    const PaintedSprite& Get();

private:
    explicit BackgroundPainting(std::function<VectorCanvas()> paint) : paint_(std::move(paint)) {}
    std::function<VectorCanvas()> paint_;
    std::once_flag once_;
    PaintedSprite painted_;
};

class CodeSprites {
public:
    using Draw = std::function<VectorCanvas()>;
    using Painted = std::shared_ptr<BackgroundPainting>;
    // Adds a sprite (or replaces the one of that name), drawn by draw on first use; border is its
    // nine-slice insets in pixels (left, bottom, right, top).
    static void Register(const std::string& name, Draw draw, glm::vec4 border = glm::vec4(0.0f));
    // The same for a picture painted in the background (BackgroundPainting::Start).
    static void Register(const std::string& name, Painted painted, glm::vec4 border = glm::vec4(0.0f));
    // Draws every sprite now (start-up), so the first screen does not pay for it.
    static void CreateAll();
    // An unknown name logs once and returns an empty sprite.
    static CodeSprite Get(const std::string& name);
    static const std::vector<std::string>& names();  // sorted
    static int flagCount() { return 8; }
    // Where the fingertip of "hand" is, in its pixels (y down), so the hand can be placed by its tip.
    static glm::vec2 handTip();
};

}  // namespace eng
