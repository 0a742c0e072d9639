/*
 * Turns hex colour text into a straight-alpha colour by gathering its digits, in either case, into
 * one 32-bit number that Rgb splits.
 */
#include "engine/render/Color.h"

namespace eng {

std::optional<Color> ParseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (text.size() == 6) return Rgb(value);
    // With eight digits alpha is the low byte: FF000080 gives red with alpha 128/255.
    return Rgb(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
}

}  // namespace eng
