#pragma once
// The text of a save file: a JSON object whose last member is a checksum of the rest,
//     {"coins":40,"wins":3,"#checksum":"1a2b3c4d"}
// The checksum is the CRC-32 of the object's text without that member ({"coins":40,"wins":3}), so a
// byte flipped anywhere, even inside a key name that still parses, is caught. The file stays plain
// JSON. Files written before the checksum existed have none and still read.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

inline constexpr std::string_view kSaveChecksumKey = "#checksum";
// Save values are records of a few levels; a deeper file is damage, and writing it back would
// recurse once per level.
inline constexpr int kMaxSaveDepth = 64;

std::uint32_t Crc32(std::string_view bytes);

// The object's text with its checksum. Throws nlohmann::json::type_error for text that is not valid
// UTF-8 unless `replaceBadUtf8`.
std::string EncodeSaveText(const nlohmann::json& object, bool replaceBadUtf8 = false);

// Empty on success (out then holds the object, without the checksum); otherwise why the text is
// damaged (out untouched). Never throws.
std::string DecodeSaveText(std::string_view text, nlohmann::json& out);

}  // namespace eng
