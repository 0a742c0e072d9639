/*
 * Get looks an icon up in a cache held by the engine state and has Draw make it when the entry or
 * its texture is gone. Draw fits the template into the square as segments, then colours each pixel
 * by its distance to the nearest one, so joints and ends come out round without any outline
 * geometry.
 */
#include "src/drawing/WeaponIcons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/app/EngineState.h"
#include "engine/log/Log.h"
#include "engine/render/Color.h"

namespace ink {

namespace {

struct Segment {
    glm::vec2 a, b;
};

float Distance(glm::vec2 p, const Segment& s) {
    const glm::vec2 ab = s.b - s.a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t measures past the ends to the end point itself: from (13, 4) to the segment (0,
    // 0)-(10, 0), t is 1.3, cut to 1, and the distance is 5. A segment without length counts as a
    // point.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, s.a + t * ab);
}

// The template's segments fitted into the icon with a margin, y up.
std::vector<Segment> Fit(const GesturePattern& pattern, float size, float margin) {
    std::vector<Segment> out;
    glm::vec2 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const auto& line : pattern.gesture.lines)
        for (const auto& p : line.points) {
            // The first point seeds the box; starting from (0, 0) would pull the origin into it.
            lo = first ? p : glm::min(lo, p);
            hi = first ? p : glm::max(hi, p);
            first = false;
        }
    if (first) return out;
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    // With size 256 and margin 30 the longer side spans 196 pixels. The margin has to exceed the
    // outline's radius, or the stroke would be cut off at the border.
    const float scale = (size - 2.0f * margin) / extent;
    const glm::vec2 centre = 0.5f * (lo + hi);
    auto map = [&](glm::vec2 p) { return glm::vec2(size * 0.5f) + (p - centre) * scale; };
    for (const auto& line : pattern.gesture.lines) {
        const auto& pts = line.points;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) out.push_back({map(pts[i]), map(pts[i + 1])});
        // A lone point becomes a segment without length, which Draw shows as a round dot.
        if (pts.size() == 1) out.push_back({map(pts[0]), map(pts[0])});
        if (line.closedLine && pts.size() > 2) out.push_back({map(pts.back()), map(pts.front())});
    }
    return out;
}

struct Drawn {
    std::map<std::string, eng::TextureId> icons;
};
std::map<std::string, eng::TextureId>& Cache() {
    return eng::EngineState<Drawn>::Get().icons;
}

}  // namespace

eng::TextureId WeaponIcons::Draw(const GesturePattern& pattern, const std::string& name) {
    constexpr float kOutline = 22.0f, kFill = 14.0f, kMargin = 30.0f;
    const eng::Color outline = eng::Rgb(0x1D3557), fill = eng::Rgb(0xFFC93C);
    const auto segments = Fit(pattern, static_cast<float>(kSize), kMargin);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Rows run from the top; the template's y runs up.
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(kSize - 1 - y) + 0.5f);
            // Without segments the distance stays huge, so alpha is 0 everywhere and the icon is
            // blank.
            float d = 1e9f;
            for (const auto& s : segments) d = std::min(d, Distance(p, s));
            // Edges fade over one pixel: alpha is 1 up to d = 21.5, 0.5 at 22 and 0 from 22.5. The
            // fill fades into the outline around 14 in the same way.
            const float outer = std::clamp(kOutline - d + 0.5f, 0.0f, 1.0f);
            const float inner = std::clamp(kFill - d + 0.5f, 0.0f, 1.0f);
            const eng::Color c = glm::mix(outline, fill, inner);
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            // Adding 0.5 rounds to nearest, as the cast truncates. Clear pixels still carry the
            // outline's colour.
            px[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
            px[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
            px[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
            px[3] = static_cast<std::uint8_t>(outer * 255.0f + 0.5f);
        }
    }
    return eng::TextureStore::Create(kSize, kSize, std::move(rgba), true, name);
}

eng::Sprite WeaponIcons::Get(const GestureInfo& info) {
    if (!info.gesturePattern) {
        eng::Log::Error("weapon icon {}: the preset has no template to draw", info.weaponIcon);
        return {};
    }
    // Presets with the same icon path share one texture, drawn from whichever template is asked
    // for first.
    const std::string key = info.weaponIcon.empty() ? info.gesturePatternPath : info.weaponIcon;
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end() || !eng::TextureStore::Get(it->second))
        it = cache.insert_or_assign(key, Draw(*info.gesturePattern, key)).first;
    return eng::Sprite::FromTexture(it->second);
}

}  // namespace ink
