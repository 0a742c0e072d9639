// Names in the code and the tree are plain ASCII, so anyone can type and grep them: a Cyrillic letter
// that looks like a Latin one once hid in a field name and in a save file's name. Text that players
// read (string literals, JSON values) and comments may hold any character.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A ' inside a number is a digit separator (1'000), not the start of a character (u8'x').
bool InsideNumber(std::string_view src, std::size_t quote) {
    std::size_t start = quote;
    while (start > 0 && IsWordChar(src[start - 1])) --start;
    return start < quote && src[start] >= '0' && src[start] <= '9';
}

// The 1-based lines of C++ source where a non-ASCII byte stands outside comments and literals.
std::vector<int> NonAsciiCodeLines(std::string_view src) {
    std::vector<int> lines;
    int line = 1;
    std::size_t i = 0;
    const auto flag = [&] {
        if (lines.empty() || lines.back() != line) lines.push_back(line);
    };
    const auto skipTo = [&](std::string_view end) {  // past the next `end`, counting lines
        const std::size_t at = src.find(end, i);
        const std::size_t stop = at == std::string_view::npos ? src.size() : at + end.size();
        for (; i < stop; ++i)
            if (src[i] == '\n') ++line;
    };
    const auto skipQuoted = [&](char quote) {  // i is on the opening quote
        for (++i; i < src.size() && src[i] != quote && src[i] != '\n'; ++i)
            if (src[i] == '\\') ++i;
        ++i;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (src.substr(i, 2) == "//") {
            skipTo("\n");
        } else if (src.substr(i, 2) == "/*") {
            skipTo("*/");
        } else if (c == 'R' && src.substr(i + 1, 1) == "\"") {  // raw string, any prefix before the R
            const std::size_t open = src.find('(', i);
            if (open == std::string_view::npos) break;
            const std::string end = ")" + std::string(src.substr(i + 2, open - i - 2)) + "\"";
            i = open;
            skipTo(end);
        } else if (c == '"' || (c == '\'' && !InsideNumber(src, i))) {
            skipQuoted(c);
        } else {
            if (c == '\n') ++line;
            if (static_cast<unsigned char>(c) >= 0x80) flag();
            ++i;
        }
    }
    return lines;
}

// Object keys are field names: the loaders look them up by name.
void CollectNonAsciiKeys(const nlohmann::json& j, const std::string& at, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (!IsAscii(key)) out.push_back(at + "/" + key);
            CollectNonAsciiKeys(value, at + "/" + key, out);
        }
    } else if (j.is_array()) {
        for (std::size_t k = 0; k < j.size(); ++k)
            CollectNonAsciiKeys(j[k], at + "/" + std::to_string(k), out);
    }
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool IsCppSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc" || ext == ".inl";
}

TEST(AsciiNames, TheScannerSeesNamesAndSkipsTextAndComments) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<int> lines;
    };
    const std::string es = "\xD1\x81";  // a Cyrillic small es, the twin of a Latin c
    const Case cases[] = {
        {"a field", "float " + es + "urrentHealth = 0;\n", {1}},
        {"a name on the third line", "int a;\n// " + es + "\nint " + es + "b;\n", {3}},
        {"a file name in code", "auto f = Open(u8\"x\") + " + es + ";", {1}},
        {"after a digit separator", "int n = 1'000; int " + es + " = 0; char q = 'x';", {1}},
        {"a line comment", "int a; // " + es + "\n", {}},
        {"a block comment", "/* " + es + "\n " + es + " */ int a;", {}},
        {"a string with an escaped quote", "auto s = \"\\\"" + es + "\";", {}},
        {"a character", "auto c = u8'" + es + "';", {}},
        {"a raw string", "auto s = R\"x(\n\" " + es + " )\"\n)x\";", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NonAsciiCodeLines(c.source), c.lines);
    }
    std::vector<std::string> keys;
    CollectNonAsciiKeys(nlohmann::json::parse("{\"text\": \"" + es + "\", \"list\": [{\"" + es + "\": 1}]}"),
                        "", keys);
    EXPECT_EQ(keys, std::vector<std::string>{"/list/0/" + es});
}

TEST(AsciiNames, EveryNameInTheTreeIsAscii) {
    const fs::path root = INKBRAWL_SOURCE_DIR;
    std::vector<std::string> faults;
    std::size_t sources = 0;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!IsAscii(name)) faults.push_back("file name: " + name);
        // Build trees and the version control's own files are not the project's.
        if (name.starts_with(".") || name.starts_with("build") || !top.is_directory()) continue;
        for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator();
             ++it) {
            const fs::path& path = it->path();
            const std::string relative = fs::relative(path, root).string();
            if (!IsAscii(path.filename().string())) faults.push_back("file name: " + relative);
            if (!it->is_regular_file()) continue;
            if (IsCppSource(path)) {
                ++sources;
                for (const int line : NonAsciiCodeLines(ReadAll(path)))
                    faults.push_back("name in code: " + relative + ":" + std::to_string(line));
            } else if (path.extension() == ".json") {
                std::vector<std::string> keys;
                const nlohmann::json j = nlohmann::json::parse(ReadAll(path), nullptr, false);
                if (!j.is_discarded()) CollectNonAsciiKeys(j, relative, keys);
                for (const std::string& key : keys) faults.push_back("field name: " + key);
            }
        }
    }
    EXPECT_GT(sources, 100u);  // the walk really went through the tree
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
