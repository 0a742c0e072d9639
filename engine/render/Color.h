#pragma once
// Colours are straight-alpha RGBA in [0, 1] (glm::vec4). Helpers for the hex notation art uses.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace eng {

using Color = glm::vec4;

// 0xRRGGBB with a separate alpha: Rgb(0x3A86FF).
constexpr Color Rgb(std::uint32_t hex, float alpha = 1.0f) {
    return Color(static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((hex >> 8) & 0xFF) / 255.0f, static_cast<float>(hex & 0xFF) / 255.0f,
                 alpha);
}

// "#RRGGBB" or "#RRGGBBAA" (the # is optional); nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

inline Color WithAlpha(Color c, float alpha) {
    return Color(c.r, c.g, c.b, alpha);
}

}  // namespace eng
