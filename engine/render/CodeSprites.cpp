/*
 * Draws sprites from shapes in code and turns them into textures on demand. A recipe holds either
 * a draw function or a painting already started on a worker; Get takes the pixels from it, creates
 * the texture and remembers its id until the store loses it or the name is registered again.
 * Recipes, cache and name list last for the whole process, while the names reported as missing
 * belong to one engine. Only the painting step is guarded for use by several threads; the maps and
 * the list have no lock.
 */
#include "engine/render/CodeSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <set>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/platform/Background.h"
#include "engine/render/Color.h"
#include "engine/render/VectorCanvas.h"

namespace eng {

namespace {

using P = VectorCanvas::Paint;
P Solid(Color c) {
    return VectorCanvas::Solid(c);
}
P Vertical(float top, Color a, float bottom, Color b) {
    return VectorCanvas::LinearGradient({0, top}, a, {0, bottom}, b);
}

// Made-up flags: three stripes each, some across and some down.
struct FlagDesign {
    std::uint32_t a, b, c;
    bool vertical;
};
constexpr FlagDesign kFlags[8] = {
    {0x3A86FF, 0xFFFFFF, 0xFF595E, false}, {0x2EC4B6, 0xFFE066, 0x1D3557, true},
    {0xFF924C, 0xFFFFFF, 0x8AC926, true},  {0x6A4C93, 0xFFC93C, 0x6A4C93, false},
    {0xE63946, 0xF1FAEE, 0xE63946, true},  {0x1D3557, 0x8AC926, 0xFFFFFF, false},
    {0xFFB000, 0x3A86FF, 0xFFB000, false}, {0x2B2D42, 0xFF595E, 0xFFE066, true},
};

// The cloth is a rectangle whose top and bottom edges follow one sine wave, 180 pixels long and 7
// high. The shadow, the cloth and its stripes all use the same wave, so they bend together.
VectorCanvas Flag(const FlagDesign& d) {
    VectorCanvas c(256, 192);
    const float x0 = 40, x1 = 244, top = 26, h = 120, amp = 7, k = 2.0f * glm::pi<float>() / 180.0f;
    auto waveAt = [=](float x) { return top + amp * std::sin(k * (x - x0)); };
    // The cloth is lit where it bulges towards the light.
    auto lightAt = [=](float x) { return 0.92f + 0.08f * std::cos(k * (x - x0)); };
    // Both taken once for each column's pixel centres, where every fill asks for them.
    float waves[256], lights[256];
    for (int x = 0; x < 256; ++x) {
        waves[x] = waveAt(static_cast<float>(x) + 0.5f);
        lights[x] = lightAt(static_cast<float>(x) + 0.5f);
    }
    // Gives the table index only when x is exactly a pixel centre: 40.5 gives 40, while 40.25
    // gives -1 and is computed afresh.
    auto column = [](float x) {
        const int i = static_cast<int>(x);
        return i >= 0 && i < 256 && x == static_cast<float>(i) + 0.5f ? i : -1;
    };
    auto wave = [&](float x) {
        const int i = column(x);
        return i >= 0 ? waves[i] : waveAt(x);
    };
    // The largest of the four side distances: negative inside the cloth, positive outside. The
    // vertical ones are measured straight up and down, which is close enough on so gentle a wave.
    auto sdf = [&](glm::vec2 p) {
        const float t = wave(p.x);
        return std::max(std::max(x0 - p.x, p.x - x1), std::max(t - p.y, p.y - (t + h)));
    };
    const Color colours[3] = {Rgb(d.a), Rgb(d.b), Rgb(d.c)};
    const bool vertical = d.vertical;
    auto paint = [&](glm::vec2 p) {
        // The position across the cloth picks the stripe: halfway is 0.5, times 3 is 1.5, so band
        // 1. The clamp covers f = 1 and edge pixels just outside, which would otherwise index past
        // the three colours.
        const float f = vertical ? (p.x - x0) / (x1 - x0) : (p.y - wave(p.x)) / h;
        const int band = std::clamp(static_cast<int>(f * 3.0f), 0, 2);
        const int i = column(p.x);
        const float light = i >= 0 ? lights[i] : lightAt(p.x);
        return Color(glm::vec3(colours[band]) * light, 1.0f);
    };
    // Sampling 6 higher moves the shape 6 down, and the box reaches 8 further down to hold it.
    // Only y shifts, so x still hits the column tables.
    c.FillSdf(
        {x0, top - amp}, {x1, top + h + amp + 8}, [&](glm::vec2 p) { return sdf(p - glm::vec2(0, 6)); },
        Solid(Rgb(0x1D3557, 0.25f)), 3.0f);
    c.FillSdf({x0, top - amp}, {x1, top + h + amp}, sdf, paint);
    c.FillRoundedRect({20, 14}, {34, 188}, 6, Vertical(0, Rgb(0x8D99AE), 192, Rgb(0x5C677D)));
    c.FillCircle({27, 14}, 11, Solid(Rgb(0xFFC93C)));
    return c;
}

VectorCanvas Panel() {
    // 160 px with a 16 px margin for the shadow; corners of radius 32.
    VectorCanvas c(160, 160);
    // The shadow goes first, 8 lower than the white body that then covers most of it.
    c.FillRoundedRect({16, 24}, {144, 152}, 32, Solid(Rgb(0x1D3557, 0.15f)), 12.0f);
    c.FillRoundedRect({16, 16}, {144, 144}, 32, Solid(Rgb(0xFFFFFF)));
    return c;
}

VectorCanvas Button() {
    VectorCanvas c(128, 128);
    // The grey shape reaches 8 pixels below the white one painted over it, which leaves a lip
    // along the bottom.
    c.FillRoundedRect({0, 4}, {128, 128}, 40, Solid(Rgb(0xC8C8C8)));
    c.FillRoundedRect({0, 0}, {128, 120}, 40, Solid(Rgb(0xFFFFFF)));
    return c;
}

VectorCanvas Circle() {
    VectorCanvas c(128, 128);
    c.FillCircle({64, 64}, 62, Solid(Rgb(0xFFFFFF)));
    return c;
}

VectorCanvas Lock() {
    VectorCanvas c(128, 128);
    c.FillDistance(
        {30, 10}, {98, 70},
        [](glm::vec2 p) {
            // The absolute distance to a circle of radius 24, less 7, makes a ring from 17 to 31.
            // The cut at y = 60 leaves the arch, and the body, starting at 56, hides the cut ends.
            const float ring = std::abs(SdCircle(p, {64, 52}, 24)) - 7.0f;
            return std::max(ring, p.y - 60.0f);
        },
        Solid(Rgb(0xFFFFFF)));
    c.FillRoundedRect({24, 56}, {104, 120}, 14, Solid(Rgb(0xFFFFFF)));
    c.FillCircle({64, 82}, 9, Solid(Rgb(0x1D3557)));
    c.FillRoundedRect({60, 84}, {68, 104}, 3, Solid(Rgb(0x1D3557)));
    return c;
}

VectorCanvas Play() {
    VectorCanvas c(128, 128);
    c.FillDistance(
        {30, 20}, {108, 108},
        [](glm::vec2 p) {
            // Taking 6 off the distance grows the triangle by 6 and rounds its corners.
            return SdPolygon(p, {{40, 28}, {104, 64}, {40, 100}}) - 6.0f;
        },
        Solid(Rgb(0xFFFFFF)));
    return c;
}

// A white pointing hand with the dark outline, its index finger tilted up and to the left; the
// middle of the fingertip's pad sits at kHandTip so the hand can be placed by its tip.
constexpr glm::vec2 kHandTip{64.0f, 32.0f};

// The parts are distance functions: min joins them, and subtracting a number grows them. The
// layers go from back to front, so their order matters: shadow, dark silhouette, white hand,
// creases, thumb, cuff.
VectorCanvas Hand() {
    VectorCanvas c(256, 256);
    const glm::vec2 tip = kHandTip;
    auto finger = [tip](glm::vec2 p) { return SdSegment(p, tip, tip + glm::vec2(0, 92)) - 20.0f; };
    auto curled = [](glm::vec2 p) {
        return std::min(
            {SdCircle(p, {104, 122}, 21), SdCircle(p, {138, 126}, 20), SdCircle(p, {166, 136}, 18)});
    };
    auto palm = [](glm::vec2 p) { return SdRoundedRect(p, {44, 112}, {182, 212}, 36); };
    auto thumb = [](glm::vec2 p) { return SdSegment(p, {58, 182}, {98, 152}) - 17.0f; };
    auto cuff = [](glm::vec2 p) { return SdRoundedRect(p, {70, 200}, {180, 244}, 10); };
    auto hand = [=](glm::vec2 p) { return std::min({finger(p), curled(p), palm(p)}); };
    auto whole = [=](glm::vec2 p) { return std::min(std::min(hand(p), thumb(p)), cuff(p)); };
    const P ink = Solid(Rgb(0x1D3557));
    const P white = Vertical(14, Rgb(0xFFFFFF), 212, Rgb(0xEEF2F8));
    constexpr float kOutline = 8.0f;
    const glm::vec2 lo(20, 0), hi(200, 256);

    // Turning about the tip leaves the tip where it is, so kHandTip stays right for the finished
    // picture.
    c.SetRotation(-0.3f, tip);
    c.FillDistance(
        lo, hi, [=](glm::vec2 p) { return whole(p - glm::vec2(4, 8)) - kOutline; },
        Solid(Rgb(0x1D3557, 0.25f)), 6.0f);
    // The outline is grown from the joined shape, so no dark lines appear where the parts overlap.
    c.FillDistance(
        lo, hi, [=](glm::vec2 p) { return whole(p) - kOutline; }, ink);
    c.FillDistance(lo, hi, hand, white);
    // The creases between the curled fingers and along the finger's side, then the thumb over the palm.
    for (auto [a, b] : {std::pair{glm::vec2(121, 112), glm::vec2(121, 136)},
                        std::pair{glm::vec2(153, 118), glm::vec2(153, 140)},
                        std::pair{glm::vec2(84, 112), glm::vec2(84, 150)}})
        c.FillDistance(
            lo, hi, [a = a, b = b](glm::vec2 p) { return SdSegment(p, a, b) - 3.0f; }, ink);
    // The thumb gets its own outline, 6 wide, on top of the white palm; without it the two would
    // merge.
    c.FillDistance(
        lo, hi, [=](glm::vec2 p) { return thumb(p) - kOutline * 0.75f; }, ink);
    c.FillDistance(lo, hi, thumb, white);
    c.FillDistance(lo, hi, cuff, Solid(Rgb(0x3A86FF)));
    c.FillDistance(
        lo, hi,
        [=](glm::vec2 p) {
            return SdRoundedRect(p, {70, 200}, {180, 206}, 3);
        },
        ink);
    return c;
}

// One of draw and painted is set; Get looks at painted first.
struct Recipe {
    CodeSprites::Draw draw;  // or
    CodeSprites::Painted painted;
    glm::vec4 border;  // left, bottom, right, top
};

CodeSprites::Painted PaintInBackground(VectorCanvas (*draw)()) {
    return BackgroundPainting::Start(draw);
}

// The engine's own sprites, and whatever the game registers next to them.
std::map<std::string, Recipe>& Recipes() {
    // The first call starts all 14 paintings, and later calls return the same map.
    static std::map<std::string, Recipe> recipes = [] {
        // Each on a worker of its own: the first screens want most of them.
        static constexpr VectorCanvas (*kFlagDraws[8])() = {
            [] { return Flag(kFlags[0]); }, [] { return Flag(kFlags[1]); }, [] { return Flag(kFlags[2]); },
            [] { return Flag(kFlags[3]); }, [] { return Flag(kFlags[4]); }, [] { return Flag(kFlags[5]); },
            [] { return Flag(kFlags[6]); }, [] { return Flag(kFlags[7]); }};
        std::map<std::string, Recipe> r;
        r["hand"] = {{}, PaintInBackground(Hand), {}};
        // 48 is the 16 margin plus the 32 corner radius, so the rounded corners lie wholly within
        // the border.
        r["panel"] = {{}, PaintInBackground(Panel), {48, 48, 48, 48}};
        r["button"] = {{}, PaintInBackground(Button), {44, 44, 44, 44}};
        r["circle"] = {{}, PaintInBackground(Circle), {}};
        r["lock"] = {{}, PaintInBackground(Lock), {}};
        r["play"] = {{}, PaintInBackground(Play), {}};
        for (int i = 0; i < 8; ++i)
            r["flag_" + std::to_string(i)] = {{}, PaintInBackground(kFlagDraws[i]), {}};
        return r;
    }();
    return recipes;
}

struct Made {
    TextureId id;
    glm::ivec2 size;
};
// An entry can outlive its texture, so Get checks each id against the store before using it.
std::map<std::string, Made>& Cache() {
    static std::map<std::string, Made> cache;
    return cache;
}

// Copied once from the map, which iterates in sorted order; AddRecipe keeps the list sorted from
// then on.
std::vector<std::string>& Names() {
    static std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (const auto& [name, _] : Recipes()) n.push_back(name);
        return n;
    }();
    return list;
}

// Each engine says once which names it asked for in vain.
struct Reported {
    std::set<std::string> names;
};

}  // namespace

CodeSprite CodeSprites::Get(const std::string& name) {
    const auto& recipes = Recipes();
    auto recipe = recipes.find(name);
    if (recipe == recipes.end()) {
        // The insert succeeds only the first time, so a name asked for every frame is logged once
        // per engine.
        if (EngineState<Reported>::Get().names.insert(name).second) Log::Error("No sprite named '{}'", name);
        return {};
    }
    // Creates an empty entry for a new name, which then fails the check below and is filled in.
    auto& made = Cache()[name];
    const std::string textureName = "sprite/" + name;
    const Texture* t = TextureStore::Get(made.id);
    if (!t || t->name != textureName) {
        // Declared outside the expression so that a sprite drawn on the spot lives as long as the
        // reference to it. A background painting is referred to in place instead.
        PaintedSprite drawn;
        const PaintedSprite& painted = recipe->second.painted
                                           ? recipe->second.painted->Get()
                                           : (drawn = PaintedSprite::From(recipe->second.draw()), drawn);
        made.size = {painted.width, painted.height};
        // The pixels are const here and stay in the painting, so a cleared store is refilled
        // without painting again.
        made.id = TextureStore::Create(painted.width, painted.height, painted.rgba, true, textureName);
    }
    return {made.id, made.size, recipe->second.border};
}

// Waits for any painting a worker has not finished.
void CodeSprites::CreateAll() {
    for (const auto& n : names()) Get(n);
}

glm::vec2 CodeSprites::handTip() {
    return kHandTip;
}

PaintedSprite PaintedSprite::From(const VectorCanvas& canvas) {
    return {canvas.width(), canvas.height(), canvas.Pixels()};
}

// Get can be called as soon as this returns; it does not depend on the worker having begun.
std::shared_ptr<BackgroundPainting> BackgroundPainting::Start(std::function<VectorCanvas()> paint) {
    std::shared_ptr<BackgroundPainting> painting(new BackgroundPainting(std::move(paint)));
    // The worker holds the painting too: it may outlive every other holder at the program's exit.
    (void)RunInBackground<bool>([painting] {
        painting->Get();
        return true;
    });
    return painting;
}

// Whoever comes first, worker or caller, does the painting, and the others block until it is done.
// If the worker has not started, the caller paints at once. The reference is valid only while the
// painting is alive.
const PaintedSprite& BackgroundPainting::Get() {
    std::call_once(once_, [this] { painted_ = PaintedSprite::From(paint_()); });
    return painted_;
}

namespace {
void AddRecipe(const std::string& name, Recipe recipe) {
    std::vector<std::string>& list = Names();
    // Has to come before the recipe is stored, or the name would always be found and never listed.
    // Inserting at the lower bound keeps the order and avoids duplicates when a name is registered
    // again.
    if (!Recipes().count(name)) list.insert(std::lower_bound(list.begin(), list.end(), name), name);
    Recipes()[name] = std::move(recipe);
    // A sprite drawn before under this name is drawn again from the new recipe.
    Cache().erase(name);
}
}  // namespace

// The draw function runs inside the first Get, on the thread that calls it.
void CodeSprites::Register(const std::string& name, Draw draw, glm::vec4 border) {
    AddRecipe(name, {std::move(draw), {}, border});
}

void CodeSprites::Register(const std::string& name, Painted painted, glm::vec4 border) {
    AddRecipe(name, {{}, std::move(painted), border});
}

// This is the live list: registering a new name inserts into it and invalidates iterators, so do
// not register while walking it.
const std::vector<std::string>& CodeSprites::names() {
    return Names();
}

}  // namespace eng
