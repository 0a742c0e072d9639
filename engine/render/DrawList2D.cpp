/*
 * Batches 2D triangles, lets registered providers fill a draw list for a frame, and keeps the
 * pixels of the textures that draws name. Adding geometry first picks a command, then appends
 * vertices and indices, so that a command covers one unbroken run of indices. Texture writes raise
 * a version and record the changed rectangle, from which ChangedSince works out what a reader at
 * an older version must fetch again. SamplesWhite reads the same pixels to tell whether a lookup
 * could give anything but opaque white.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/EngineState.h"

namespace eng {

// Only the last command is tried, so draws keep the order they were added in: textures A, B, A
// make three commands. Call it before adding indices, as a new command starts at their current
// count.
DrawCommand2D& DrawList2D::CommandFor(TextureId texture, glm::vec4 clip) {
    if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip) {
        commands.push_back({texture, clip, static_cast<std::uint32_t>(indices.size()), 0});
    }
    return commands.back();
}

void DrawList2D::AddQuad(glm::vec2 a, glm::vec2 b, glm::vec2 uv0, glm::vec2 uv1, std::uint32_t rgba,
                         TextureId texture, glm::vec4 clip) {
    const glm::vec2 corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    AddQuad(corners, uvs, rgba, texture, clip);
}

void DrawList2D::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], std::uint32_t rgba, TextureId texture,
                         glm::vec4 clip) {
    auto& cmd = CommandFor(texture, clip);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], rgba});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    cmd.indexCount += 6;
}

void DrawList2D::AddTriangles(const std::vector<Vertex2D>& verts, const std::vector<std::uint32_t>& localIndices,
                              TextureId texture, glm::vec4 clip) {
    auto& cmd = CommandFor(texture, clip);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // Local indices count from the start of verts, so base shifts them: with 10 vertices already
    // listed, local index 2 becomes 12.
    for (auto i : localIndices) indices.push_back(base + i);
    cmd.indexCount += static_cast<std::uint32_t>(localIndices.size());
}

namespace {
struct ProviderEntry {
    int id;
    int order;
    Overlay2D::Provider fn;
};
// What draws over the running engine's frame.
struct Overlay {
    std::vector<ProviderEntry> providers;
    int nextId = 1;
};
std::vector<ProviderEntry>& Providers() {
    return EngineState<Overlay>::Get().providers;
}
int& NextId() {
    return EngineState<Overlay>::Get().nextId;
}
}  // namespace

int Overlay2D::AddProvider(int order, Provider provider) {
    int id = NextId()++;
    auto& p = Providers();
    p.push_back({id, order, std::move(provider)});
    // Stable, so providers of equal order draw in the order they were added.
    std::stable_sort(p.begin(), p.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void Overlay2D::RemoveProvider(int id) {
    auto& p = Providers();
    p.erase(std::remove_if(p.begin(), p.end(), [id](auto& e) { return e.id == id; }), p.end());
}

// A provider removed during the pass still runs in it, as the copy holds its function; one added
// waits for the next Build.
void Overlay2D::Build(DrawList2D& list, glm::vec2 windowSize) {
    list.Clear();
    auto copy = Providers();  // a provider may remove itself
    for (auto& e : copy) e.fn(list, windowSize);
}

// The id counter is left as it is, so an id from before cannot remove a provider added later.
void Overlay2D::Clear() { Providers().clear(); }

// --- textures ---------------------------------------------------------------------------------

namespace {
// A map's nodes do not move, so a pointer from Get survives the creation and release of other
// textures.
std::map<std::uint32_t, Texture>& Store() {
    static std::map<std::uint32_t, Texture> s;
    return s;
}
// Starts at 1 because 0 stands for no texture, and Clear does not set it back.
std::uint32_t& NextTexture() {
    static std::uint32_t n = 1;
    return n;
}
}  // namespace

TextureId TextureStore::Create(int width, int height, std::vector<std::uint8_t> rgba, bool linearFilter,
                               std::string name) {
    // Missing bytes become transparent black and extra ones are dropped, so the buffer fits width
    // by height.
    rgba.resize(static_cast<std::size_t>(std::max(0, width) * std::max(0, height) * 4), 0);
    std::uint32_t id = NextTexture()++;
    Texture& t = Store()[id];
    t = Texture{};
    t.width = width;
    t.height = height;
    t.rgba = std::move(rgba);
    t.linearFilter = linearFilter;
    t.name = std::move(name);
    return TextureId{id};
}

void TextureStore::Update(TextureId id, std::vector<std::uint8_t> rgba) {
    auto it = Store().find(id.value);
    if (it == Store().end()) return;
    Texture& t = it->second;
    rgba.resize(t.rgba.size(), 0);
    t.rgba = std::move(rgba);
    // Raising regionsFrom to the new version makes ChangedSince answer the whole texture to
    // whoever is behind.
    t.regionsFrom = ++t.version;
    t.changes.clear();
}

namespace {
constexpr std::size_t kKeptChanges = 32;  // a back end further behind sends the whole texture
}

void TextureStore::UpdateRegion(TextureId id, TextureRect rect, const std::uint8_t* rgba, int stridePixels) {
    auto it = Store().find(id.value);
    if (it == Store().end() || !rgba || rect.empty()) return;
    Texture& t = it->second;
    const int stride = stridePixels > 0 ? stridePixels : rect.width;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, t.width), y1 = std::min(rect.y + rect.height, t.height);
    if (x0 >= x1 || y0 >= y1) return;
    // Source rows are counted from the unclipped rect: with rect.x -2 and width 5, x0 is 0 and
    // each row's copy starts at the source's third pixel.
    for (int y = y0; y < y1; ++y)
        std::copy_n(rgba + (std::size_t(y - rect.y) * stride + (x0 - rect.x)) * 4, std::size_t(x1 - x0) * 4,
                    t.rgba.begin() + std::ptrdiff_t((std::size_t(y) * t.width + x0) * 4));
    ++t.version;
    if (t.changes.size() >= kKeptChanges) {
        // A reader that already has the dropped change's version can still be served from the
        // rest; an older one gets the whole texture.
        t.regionsFrom = t.changes.front().version;
        t.changes.erase(t.changes.begin());
    }
    t.changes.push_back({t.version, TextureRect{x0, y0, x1 - x0, y1 - y0}});
}

// Joins the rectangles newer than version into one box: changes {0,0,4,4} and {10,2,2,2} give
// {0,0,12,4}.
TextureRect TextureStore::ChangedSince(const Texture& t, std::uint32_t version) {
    if (version == t.version) return {};
    const TextureRect whole{0, 0, t.width, t.height};
    if (version < t.regionsFrom || version > t.version) return whole;
    int x0 = t.width, y0 = t.height, x1 = 0, y1 = 0;
    for (const auto& c : t.changes) {
        if (c.version <= version) continue;
        x0 = std::min(x0, c.rect.x), y0 = std::min(y0, c.rect.y);
        x1 = std::max(x1, c.rect.x + c.rect.width), y1 = std::max(y1, c.rect.y + c.rect.height);
    }
    return x0 < x1 && y0 < y1 ? TextureRect{x0, y0, x1 - x0, y1 - y0} : whole;
}

const Texture* TextureStore::Get(TextureId id) {
    auto it = Store().find(id.value);
    return it == Store().end() ? nullptr : &it->second;
}

void TextureStore::Release(TextureId id) { Store().erase(id.value); }
std::uint32_t TextureStore::count() { return static_cast<std::uint32_t>(Store().size()); }
void TextureStore::Clear() { Store().clear(); }

bool SamplesWhite(const Texture& t, glm::vec2 uv) {
    return SamplesWhite(t, uv, uv);
}

bool SamplesWhite(const Texture& t, glm::vec2 uvMin, glm::vec2 uvMax) {
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < std::size_t(t.width) * t.height * 4) return false;
    if (!std::isfinite(uvMin.x) || !std::isfinite(uvMin.y) || !std::isfinite(uvMax.x) ||
        !std::isfinite(uvMax.y))
        return false;
    // One texel more on each side than a bilinear lookup reads, against rounding at texel borders.
    auto span = [](float lo, float hi, int size) {
        auto texel = [size](float coord) {
            return std::clamp(coord, -1.0f, 2.0f) * static_cast<float>(size) - 0.5f;
        };
        // With size 8 and coord 0.5 the texel position is 3.5; bilinear reads 3 and 4, so 2 to 5
        // are checked.
        const int first = static_cast<int>(std::floor(texel(lo))) - 1;
        const int last = static_cast<int>(std::floor(texel(hi))) + 2;
        return glm::ivec2(std::clamp(first, 0, size - 1), std::clamp(last, 0, size - 1));
    };
    const glm::ivec2 xs = span(std::min(uvMin.x, uvMax.x), std::max(uvMin.x, uvMax.x), t.width),
                     ys = span(std::min(uvMin.y, uvMax.y), std::max(uvMin.y, uvMax.y), t.height);
    for (int y = ys.x; y <= ys.y; ++y)
        for (int x = xs.x; x <= xs.y; ++x) {
            const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
            if ((p[0] & p[1] & p[2] & p[3]) != 255) return false;
        }
    return true;
}

}  // namespace eng
