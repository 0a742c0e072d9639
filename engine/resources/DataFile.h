#pragma once
// Reading files that come from outside the program (data assets, templates, strokes). Only a regular
// file of a sensible size is read: a folder, a FIFO or a link to a device is refused with a reason
// instead of hanging, aborting or filling the memory. No exception leaves these functions.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

inline constexpr std::uintmax_t kMaxDataFileBytes = 16u * 1024u * 1024u;
// Deeper nesting than any authored file needs; the cap keeps recursive walks off the stack's end.
inline constexpr int kMaxJsonDepth = 64;

// The whole file, or nullopt with the reason (which names the file) in error.
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string& error,
                                        std::uintmax_t maxBytes = kMaxDataFileBytes);

// The parsed text, or nullopt with the parser's reason in error.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error,
                                            int maxDepth = kMaxJsonDepth);

// Both: "cannot read X: ..." or "X is not valid JSON: ...".
std::optional<nlohmann::json> ReadJsonDataFile(const std::filesystem::path& file, std::string& error);

}  // namespace eng
