#include "content/art/GameSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <mutex>
#include <vector>

#include "engine/render/CodeSprites.h"
#include "engine/render/Color.h"
#include "engine/render/VectorCanvas.h"

namespace ink {

namespace {

using eng::Rgb;
using eng::VectorCanvas;
using P = VectorCanvas::Paint;
P Solid(eng::Color c) {
    return VectorCanvas::Solid(c);
}
P Vertical(float top, eng::Color a, float bottom, eng::Color b) {
    return VectorCanvas::LinearGradient({0, top}, a, {0, bottom}, b);
}

std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

VectorCanvas Coin() {
    VectorCanvas c(256, 256);
    const glm::vec2 m(128, 128);
    c.FillCircle(m + glm::vec2(0, 6), 118, Solid(Rgb(0xC98A12)));
    c.FillCircle(m, 118, Solid(Rgb(0xE6A21F)));
    c.FillCircle(m, 100, Vertical(28, Rgb(0xFFE27A), 228, Rgb(0xFFC93C)));
    c.FillRing(m, 86, 6, Solid(Rgb(0xEBAA2A)));
    c.FillPolygon(Star(m + glm::vec2(0, 4), 52, 22, 5), Solid(Rgb(0xE09A1A)));
    c.FillPolygon(Star(m, 52, 22, 5), Solid(Rgb(0xFFF1B8)));
    c.FillCircle({92, 78}, 18, Solid(Rgb(0xFFFFFF, 0.45f)));
    return c;
}

VectorCanvas Gem() {
    VectorCanvas c(256, 256);
    const std::vector<glm::vec2> outline = {{72, 52}, {184, 52}, {232, 104}, {128, 228}, {24, 104}};
    c.FillPolygon({{72, 60}, {184, 60}, {232, 112}, {128, 236}, {24, 112}}, Solid(Rgb(0x6A2BB0, 0.5f)));
    c.FillPolygon(outline, Solid(Rgb(0xB15EFF)));
    c.FillPolygon({{72, 52}, {184, 52}, {160, 104}, {96, 104}}, Solid(Rgb(0xD9A6FF)));
    c.FillPolygon({{24, 104}, {72, 52}, {96, 104}}, Solid(Rgb(0xC888FF)));
    c.FillPolygon({{232, 104}, {184, 52}, {160, 104}}, Solid(Rgb(0x9A45EE)));
    c.FillPolygon({{24, 104}, {96, 104}, {128, 228}}, Solid(Rgb(0x9B4BEA)));
    c.FillPolygon({{160, 104}, {232, 104}, {128, 228}}, Solid(Rgb(0x7E33CC)));
    c.FillPolygon({{92, 66}, {120, 66}, {104, 92}}, Solid(Rgb(0xFFFFFF, 0.7f)));
    return c;
}

// The key lies at 45 degrees. Each shape is turned in its own distance and paint, not by the canvas,
// so that a fill covers the shape's turned box rather than the whole circle about the turn's centre
// (which made the key cost as much as all the other pictures together); the pixels are the same.
class Turned {
public:
    Turned(VectorCanvas& canvas, float angle, glm::vec2 centre)
        : canvas_(canvas), c_(std::cos(-angle)), s_(std::sin(-angle)), centre_(centre) {}

    // Where a canvas point lies in the key's own frame (as the canvas's own rotation computes it).
    glm::vec2 Local(glm::vec2 p) const {
        const glm::vec2 d = p - centre_;
        return centre_ + glm::vec2(c_ * d.x - s_ * d.y, s_ * d.x + c_ * d.y);
    }

    void Fill(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2)>& sdf, const P& paint) {
        // The key-frame box's corners, turned back onto the canvas.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec2 corner : {min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)}) {
            const glm::vec2 d = corner - centre_;
            const glm::vec2 q = centre_ + glm::vec2(c_ * d.x + s_ * d.y, -s_ * d.x + c_ * d.y);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        // A pixel of slack for rounding; the canvas adds its own margin for the soft edge.
        canvas_.FillDistance(
            lo - glm::vec2(1.0f), hi + glm::vec2(1.0f), [&](glm::vec2 p) { return sdf(Local(p)); },
            [&](glm::vec2 p) { return paint(Local(p)); });
    }
    void Ring(glm::vec2 centre, float radius, float thickness, const P& paint) {
        Fill(
            centre - glm::vec2(radius + thickness), centre + glm::vec2(radius + thickness),
            [=](glm::vec2 p) { return std::abs(eng::SdCircle(p, centre, radius)) - thickness * 0.5f; },
            paint);
    }
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const P& paint) {
        Fill(
            min, max, [=](glm::vec2 p) { return eng::SdRoundedRect(p, min, max, radius); }, paint);
    }
    void Circle(glm::vec2 centre, float radius, const P& paint) {
        Fill(
            centre - glm::vec2(radius), centre + glm::vec2(radius),
            [=](glm::vec2 p) { return eng::SdCircle(p, centre, radius); }, paint);
    }

private:
    VectorCanvas& canvas_;
    float c_, s_;
    glm::vec2 centre_;
};

VectorCanvas Key() {
    VectorCanvas canvas(256, 256);
    Turned c(canvas, -glm::quarter_pi<float>(), {128, 128});
    const P gold = Vertical(60, Rgb(0xFFD45C), 196, Rgb(0xE89A00));
    const P shade = Solid(Rgb(0xB87800));
    // Shadow first, then the key.
    for (int pass = 0; pass < 2; ++pass) {
        const glm::vec2 o = pass == 0 ? glm::vec2(0, 6) : glm::vec2(0);
        const P& paint = pass == 0 ? shade : gold;
        c.Ring(glm::vec2(70, 128) + o, 40, 24, paint);
        c.RoundedRect(glm::vec2(104, 116) + o, glm::vec2(236, 140) + o, 6, paint);
        c.RoundedRect(glm::vec2(190, 136) + o, glm::vec2(206, 172) + o, 4, paint);
        c.RoundedRect(glm::vec2(214, 136) + o, glm::vec2(232, 162) + o, 4, paint);
    }
    c.Circle({58, 112}, 8, Solid(Rgb(0xFFFFFF, 0.5f)));
    return canvas;
}

VectorCanvas Chest() {
    VectorCanvas c(256, 256);
    c.FillRoundedRect({30, 130}, {226, 232}, 16, Solid(Rgb(0x5C3312)));
    c.FillRoundedRect({30, 122}, {226, 224}, 16, Vertical(122, Rgb(0xB06A2E), 224, Rgb(0x8A4E1E)));
    c.FillSdf(
        {30, 56}, {226, 130},
        [](glm::vec2 p) {
            // A rounded lid: a box whose top corners are large.
            return eng::SdRoundedRect(p, {30, 56}, {226, 170}, 44) * 1.0f +
                   std::max(0.0f, p.y - 130.0f) * 10.0f;
        },
        Vertical(56, Rgb(0xD08544), 130, Rgb(0xA8622A)));
    c.FillRoundedRect({30, 124}, {226, 134}, 0, Solid(Rgb(0x6E3C15)));
    for (float x : {58.0f, 176.0f}) {
        c.FillRoundedRect({x, 58}, {x + 22, 224}, 4, Vertical(58, Rgb(0xFFDD6E), 224, Rgb(0xE8A92A)));
    }
    c.FillRoundedRect({106, 104}, {150, 160}, 10, Vertical(104, Rgb(0xFFE27A), 160, Rgb(0xF0B12E)));
    c.FillCircle({128, 124}, 7, Solid(Rgb(0x3A2410)));
    c.FillPolygon({{123, 126}, {133, 126}, {136, 146}, {120, 146}}, Solid(Rgb(0x3A2410)));
    c.FillRoundedRect({44, 66}, {120, 76}, 5, Solid(Rgb(0xFFFFFF, 0.25f)));
    return c;
}

// The pictures never change, so each is painted once a process (the balance simulator starts an
// engine for every match). Where there are threads they are painted on workers from registration on,
// while the data is checked and the scene built, so the menu's first frame seldom waits for them.
struct Painting {
    const char* name;
    VectorCanvas (*paint)();
    eng::CodeSprites::Painted pixels;
};

}  // namespace

void RegisterGameSprites() {
    static std::array<Painting, 4> paintings{
        {{"coin", Coin, {}}, {"gem", Gem, {}}, {"key", Key, {}}, {"chest", Chest, {}}}};
    static std::once_flag started;
    std::call_once(started, [] {
        // A fork (the balance simulator's workers) waits for them, so the child inherits them whole;
        // a picture asked for before its worker has begun is painted by the one who asks.
        for (Painting& p : paintings) p.pixels = eng::BackgroundPainting::Start(p.paint);
        // Registered once too: registering again would drop the textures already made from them.
        for (Painting& p : paintings) eng::CodeSprites::Register(p.name, p.pixels);
    });
}

}  // namespace ink
