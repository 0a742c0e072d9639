// Files from outside the program: whatever stands where a data file should be, the reader answers
// with a reason and never throws, hangs or reads without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/resources/DataFile.h"
#include "support/TestEngine.h"
#include "support/WebSkip.h"

namespace {

namespace fs = std::filesystem;

// Puts unsuitable files in a temporary folder, then hands unsuitable JSON text straight to the
// parser, and checks that each is refused with a message that says why. ReadDataFile judges the
// file and its size, ParseJsonText the syntax and nesting, and ReadJsonDataFile goes from a path
// to a parsed value.
TEST(DataFileTest, AnythingButASensibleRegularFileIsRefusedWithAReason) {
    INK_SKIP_ON_WEB("node's file system has no FIFOs or devices");
    test::TempDir dir;
    const fs::path d = dir.path();
    struct Case {
        const char* name;
        // Called in the loop, not while the table is built, so each entry is created just before
        // it is read.
        std::function<fs::path()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [&] { return d / "missing.json"; }, "there is no such file"},
        {"a folder",
         [&] {
             fs::create_directory(d / "folder.json");
             return d / "folder.json";
         },
         "it is a folder"},
        {"a FIFO",  // opening it would wait for a writer forever
         [&] {
             ::mkfifo((d / "fifo.json").c_str(), 0600);
             return d / "fifo.json";
         },
         "not a regular file"},
        {"a link to a device",  // reading it would never end
         [&] {
             fs::create_symlink("/dev/zero", d / "zero.json");
             return d / "zero.json";
         },
         "not a regular file"},
        {"a dangling link",
         [&] {
             fs::create_symlink(d / "nowhere", d / "dangling.json");
             return d / "dangling.json";
         },
         "there is no such file"},
        {"too large",
         [&] {
             // 2002 bytes against the limit of 1000 passed below. The temporary stream closes at
             // the end of the statement, so the text is on disk before the reader opens it.
             std::ofstream(d / "big.json") << std::string(2000, ' ') << "{}";
             return d / "big.json";
         },
         "more than the 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.make();
        std::string error;
        EXPECT_FALSE(eng::ReadDataFile(file, error, 1000));
        // The message must name the file as well as the reason.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::ofstream(d / "good.json") << R"({"a": [1, 2]})";
    std::string error;
    const auto j = eng::ReadJsonDataFile(d / "good.json", error);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ((*j)["a"][1], 2);
}

TEST(DataFileTest, TextThatIsNotJsonOrNestedTooDeepIsRefused) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"a": 1,})", "parse error"},
        {R"({"a": 1e400})", "number overflow"},  // a number too large for a double
        {"", "parse error"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Only the first 20 characters are shown, as one case is 200000 long.
        EXPECT_FALSE(eng::ParseJsonText(c.text, error)) << c.text.substr(0, 20);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // Pins the limit from the other side: 64 levels are accepted, while the 65 above are refused.
    EXPECT_TRUE(eng::ParseJsonText(std::string(64, '[') + std::string(64, ']'), error)) << error;
}

}  // namespace
