/*
 * Turns a JSON object into save text ending in a checksum member, and back. EncodeSaveText takes
 * the CRC of the compact text and splices the member in before the closing brace; DecodeSaveText
 * has SplitChecksum undo that splice on the raw text, compares the CRC, and only then parses. Both
 * sides must agree byte for byte on the trailer's layout, so a change to one needs the same change
 * in the other.
 */
#include "engine/save/SaveText.h"

#include <array>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace eng {
namespace {

// Each entry is the CRC remainder of one byte value, low bit first. For i = 128, seven shifts
// bring c to 1 and the eighth gives 0xEDB88320, so table[128] is 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::string Hex(std::uint32_t value) {
    // Eight digits and the terminator. Zero padding keeps the width fixed, 255 giving "000000ff",
    // which SplitChecksum relies on to find the trailer by its length.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// `"#checksum":"` + 8 hex digits + `"}`
constexpr std::size_t kTrailerSize = 1 + kSaveChecksumKey.size() + 3 + 8 + 2;

// Splits text into the checked body and its checksum when it ends in a checksum member.
bool SplitChecksum(std::string_view text, std::string& body, std::string_view& checksum) {
    // The extra byte is the one before the trailer, read below as text[at - 1].
    if (text.size() < kTrailerSize + 1) return false;
    const std::size_t at = text.size() - kTrailerSize;
    const std::string_view trailer = text.substr(at);
    const std::string head = "\"" + std::string(kSaveChecksumKey) + "\":\"";
    if (trailer.substr(0, head.size()) != head || trailer.substr(trailer.size() - 2) != "\"}") return false;
    // A view into text, not checked for being hex: other characters simply fail the comparison
    // later.
    checksum = trailer.substr(head.size(), 8);
    const char before = text[at - 1];
    // The trailer directly after the opening brace is an empty object, which was encoded without a
    // comma.
    if (before == '{' && at == 1) {
        body = "{}";
    } else if (before == ',') {
        // Drops the comma and puts the brace back: {"coins":40,"#checksum":"1a2b3c4d"} gives
        // {"coins":40}, the text the checksum was taken from.
        body.assign(text.substr(0, at - 1));
        body += '}';
    } else {
        return false;
    }
    return true;
}

// Throws for any fault: a parse error, a number out of range, nesting deeper than kMaxSaveDepth.
nlohmann::json ParseObject(std::string_view text) {
    // The outermost object arrives with depth 0, so 64 nested levels pass and the 65th throws
    // while parsing is still under way. Returning true keeps the element.
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxSaveDepth)
            throw std::length_error("nested deeper than " + std::to_string(kMaxSaveDepth) + " levels");
        return true;
    };
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    if (!parsed.is_object())
        throw std::invalid_argument(std::string("the top level is ") + parsed.type_name() +
                                    ", not an object");
    return parsed;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Starting from all ones makes leading zero bytes count; empty input gives 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The argument must be an object that does not hold kSaveChecksumKey itself; SaveFile::Set keeps
// that key out.
std::string EncodeSaveText(const nlohmann::json& object, bool replaceBadUtf8) {
    const std::string body = replaceBadUtf8
                                 ? object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                 : object.dump();
    std::string text = body.substr(0, body.size() - 1);  // without the closing brace
    // An empty object leaves just "{", where a comma would break the JSON.
    if (text.size() > 1) text += ',';
    text += "\"" + std::string(kSaveChecksumKey) + "\":\"" + Hex(Crc32(body)) + "\"}";
    return text;
}

std::string DecodeSaveText(std::string_view text, nlohmann::json& out) {
    // Whitespace after the brace, such as a final newline added by an editor, would shift the
    // trailer from its expected place.
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    try {
        std::string body;
        std::string_view checksum;
        if (SplitChecksum(text, body, checksum)) {
            if (checksum != Hex(Crc32(body))) return "its checksum does not match its contents";
            // Assigned only once ParseObject has returned, so a throw leaves out as it was.
            out = ParseObject(body);
            return {};
        }
        nlohmann::json parsed = ParseObject(text);
        // Written before checksums existed, unless the checksum member is there but misplaced.
        if (parsed.contains(kSaveChecksumKey)) return "its checksum is not where it belongs";
        out = std::move(parsed);
        return {};
    } catch (const std::exception& e) {
        // Any fault at all, so that a new kind of error can never stop the game from starting.
        return e.what();
    }
}

}  // namespace eng
