/*
 * Draws the idle cards' pictures on a vector canvas and serves them as sprites by name. A table
 * pairs a name with its drawing function and nine-slice border; names outside it go to UiKit. A
 * picture is drawn on first request and its texture id kept, so later requests only wrap the same
 * texture in a new sprite. Register hands this lookup to the card UI and must run before cards
 * resolve their sprites.
 */
#include "content/idle/IdleArt.h"

#include <functional>
#include <map>

#include "content/screens/UiKit.h"
#include "engine/render/TextureStore.h"
#include "engine/render/VectorCanvas.h"
#include "src/idle/IdleCardUI.h"

namespace ink {

namespace {

using Paint = eng::VectorCanvas;
constexpr int kCard = 128;
constexpr float kCorner = 32.0f;

// A card face: a vertical gradient body with a lighter top edge, rounded like the panels.
eng::VectorCanvas Card(eng::Color top, eng::Color bottom) {
    eng::VectorCanvas c(kCard, kCard);
    // The soft shadow goes down first and reaches the canvas bottom; the body drawn over it stops
    // 4 pixels short, which leaves the shadow showing as a lower edge.
    c.FillRoundedRect({0, 2}, {kCard, kCard}, kCorner, Paint::Solid(eng::Rgb(0x1D3557, 0.25f)), 3.0f);
    c.FillRoundedRect({0, 0}, {kCard, kCard - 4.0f}, kCorner,
                      Paint::LinearGradient({0, 0}, top, {0, kCard}, bottom));
    return c;
}

eng::VectorCanvas Force() {
    // A fist-like bolt: the force of a blow.
    eng::VectorCanvas c(128, 128);
    const auto white = Paint::Solid(eng::Rgb(0xFFFFFF));
    c.FillPolygon({{72, 6}, {26, 72}, {58, 72}, {46, 122}, {102, 48}, {68, 48}, {84, 6}}, white);
    return c;
}

eng::VectorCanvas Speed() {
    // Three speed lines and a chevron.
    eng::VectorCanvas c(128, 128);
    const auto white = Paint::Solid(eng::Rgb(0xFFFFFF));
    c.StrokePolyline({{54, 22}, {100, 64}, {54, 106}}, 18, white);
    // Each bar is 12 pixels high with a corner radius of 6, half its height, so the ends are fully
    // round.
    for (float y : {34.0f, 64.0f, 94.0f}) c.FillRoundedRect({8, y - 6}, {44, y + 6}, 6, white);
    return c;
}

// The drawing is kept as a function, so building the table draws nothing. A zero border means the
// sprite is not sliced.
struct Entry {
    std::function<eng::VectorCanvas()> draw;
    glm::vec4 border{0.0f};
};

const std::map<std::string, Entry>& Entries() {
    // The border must be at least the corner radius: 40 against 32 keeps the round corners out of
    // the stretched part, the middle 128 - 2 * 40 = 48 pixels.
    const glm::vec4 slice(40.0f, 40.0f, 40.0f, 40.0f);
    static const std::map<std::string, Entry> entries = {
        {"idle_card_force", {[] { return Card(eng::Rgb(0xFF7B7F), eng::Rgb(0xE63946)); }, slice}},
        {"idle_card_speed", {[] { return Card(eng::Rgb(0x6FB1FF), eng::Rgb(0x2F6FD6)); }, slice}},
        {"idle_card_money", {[] { return Card(eng::Rgb(0xFFD866), eng::Rgb(0xF2A516)); }, slice}},
        {"idle_card_disabled", {[] { return Card(eng::Rgb(0xA9B4C2), eng::Rgb(0x7D8A9C)); }, slice}},
        {"idle_force", {Force, {}}},
        {"idle_speed", {Speed, {}}},
    };
    return entries;
}

}  // namespace

eng::Sprite IdleArt::Get(const std::string& name) {
    auto found = Entries().find(name);
    if (found == Entries().end()) return UiKit::Icon(name);
    static std::map<std::string, eng::TextureId> made;
    const std::string textureName = "idle/" + name;
    eng::TextureId& id = made[name];
    const eng::Texture* t = eng::TextureStore::Get(id);
    // A kept id may outlive its texture, and the store may have given it to another one, so the
    // name is compared too. On a mismatch the picture is drawn again and the new id replaces the
    // old through the reference into the map.
    if (!t || t->name != textureName) {
        eng::VectorCanvas canvas = found->second.draw();
        id = eng::TextureStore::Create(canvas.width(), canvas.height(), canvas.Pixels(), true, textureName);
    }
    return eng::Sprite::FromTexture(id, found->second.border);
}

void IdleArt::Register() {
    IdleCardUI::SetSpriteResolver(&IdleArt::Get);
}

}  // namespace ink
