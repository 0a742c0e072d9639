/*
 * Reads a file in checked steps and turns its text into JSON, reporting each failure as nullopt
 * with a reason in error. ReadDataFile looks at the type and size before it reads anything.
 * ParseJsonText then limits nesting while parsing, and ReadJsonDataFile chains the two.
 */
#include "engine/resources/DataFile.h"

#include <system_error>

#include "engine/save/AtomicFile.h"

namespace eng {

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::string& error,
                                        std::uintmax_t maxBytes) {
    const std::string name = file.string();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);  // follows links
    if (!std::filesystem::exists(status)) {
        // Other failures keep the system's own message instead of claiming the file is absent.
        const bool absent = !ec || ec == std::errc::no_such_file_or_directory;
        error = "cannot read " + name + ": " + (absent ? "there is no such file" : ec.message());
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        error = "cannot read " + name + ": it is a folder, not a file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "cannot read " + name + ": it is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + name + ": " + ec.message();
        return std::nullopt;
    }
    // A file of exactly maxBytes is still accepted.
    if (size > maxBytes) {
        error = "cannot read " + name + ": " + std::to_string(size) + " bytes is more than the " +
                std::to_string(maxBytes) + " a data file may have";
        return std::nullopt;
    }
    // Read through the descriptor, which checks again what it opened: the file may have been
    // replaced since the look above.
    std::string text;
    bool missing = false;
    // The same limit goes along, because the size found above may no longer hold when the file is
    // opened.
    if (!ReadWholeFile(file, text, missing, error, maxBytes)) {
        if (missing)
            error = "cannot read " + name + ": there is no such file";
        else
            error = "cannot read " + name + ": " + error;
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, int maxDepth) {
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t,
                                                        nlohmann::json&) {
        // Plain values count as a level too: with maxDepth 2, [[]] passes, but the 1 in [[1]] is
        // at depth 2 and is refused.
        if (depth >= maxDepth) tooDeep = true;  // the outermost value starts at depth 0
        return !tooDeep;                        // drop everything once too deep, so nothing deep is built
    };
    try {
        nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), limit);
        // Dropping values through the callback does not make parse throw, so the flag has to be
        // checked before j is used.
        if (tooDeep) {
            error = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonDataFile(const std::filesystem::path& file, std::string& error) {
    auto text = ReadDataFile(file, error);
    // This error already names the file; a parse error does not, so the name is added below.
    if (!text) return std::nullopt;
    auto j = ParseJsonText(*text, error);
    if (!j) error = file.string() + " is not valid JSON: " + error;
    return j;
}

}  // namespace eng
