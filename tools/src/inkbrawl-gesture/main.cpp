// inkbrawl-gesture: scores a stroke against a weapon template the way the game does, for
// authoring templates and checking the matcher from the command line.
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "src/drawing/gesture/GestureJson.h"
#include "src/drawing/gesture/Recognizer.h"

namespace {

// Kept apart from the write failure so that a script can tell bad input from lost output. The
// usage text states both numbers and must change with them.
constexpr int kBadInput = 2;
constexpr int kCannotWrite = 1;

constexpr const char* kUsage =
    "usage: inkbrawl-gesture score TEMPLATE.json STROKE.json [--no-scale]\n"
    "       inkbrawl-gesture --help\n"
    "\n"
    "Scores the stroke against the template and prints one JSON object:\n"
    "  {\"score\": s, \"positionDistance\": p, \"curvatureDistance\": c, \"angleDistance\": a,\n"
    "   \"pattern\": id or null}\n"
    "s is the accuracy in [0, 1]; the distances are those of the best match.\n"
    "\n"
    "  TEMPLATE.json  {\"id\": \"...\", \"useLinesOrder\": bool, \"useLinesDirections\": bool,\n"
    "                  \"lines\": [{\"closed\": bool, \"points\": [[x, y], ...]}, ...]}\n"
    "  STROKE.json    {\"lines\": [{\"closed\": bool, \"points\": [[x, y], ...]}, ...]}\n"
    "  --no-scale     compare raw coordinates instead of fitting both into the unit square\n"
    "\n"
    "Coordinates must lie within -1000000..1000000.\n"
    "Exit status: 0 on success, 1 when the result cannot be written, 2 on a bad command line or a\n"
    "malformed or empty file.\n";

// Writes to stderr, so stdout holds nothing but the JSON result, and returns the exit status so
// that callers can report and leave in one statement.
int BadInput(const std::string& message) {
    std::fprintf(stderr, "inkbrawl-gesture: %s\n", message.c_str());
    return kBadInput;
}

// Reads and parses the template before it touches the stroke, and stops at the first failure. The
// shared error string is used straight after the call that filled it; parse errors get the file
// name put in front, read errors are passed on as they are.
int Score(const std::string& templateFile, const std::string& strokeFile, bool normalizeScale) {
    std::string error;
    auto templateJson = ink::ReadJsonFile(templateFile, error);
    if (!templateJson) return BadInput(error);
    auto pattern = ink::ParseGesturePattern(*templateJson, error);
    if (!pattern) return BadInput(fmt::format("template {}: {}", templateFile, error));

    auto strokeJson = ink::ReadJsonFile(strokeFile, error);
    if (!strokeJson) return BadInput(error);
    auto stroke = ink::ParseStroke(*strokeJson, error);
    if (!stroke) return BadInput(fmt::format("stroke {}: {}", strokeFile, error));

    ink::Recognizer recognizer;
    // The parsed pattern is moved from here and must not be used again. Being the only one in the
    // recognizer, it is the only possible match.
    recognizer.patterns.push_back(std::make_shared<const ink::GesturePattern>(std::move(*pattern)));
    const ink::RecognitionResult result = recognizer.Recognize(*stroke, normalizeScale);

    const ink::Score& s = result.score;
    // The readers bound the coordinates so this cannot happen; if it ever did, a number that is not
    // JSON must not be printed as a result.
    for (float v : {s.score(), s.positionDistance, s.curvatureDistance, s.angleDistance})
        if (!std::isfinite(v)) return BadInput("the score cannot be computed for these coordinates");
    // Dumping through the JSON library adds the quotes and escapes the id, so an id of a"b prints
    // as "a\"b". Without a matched gesture the bare word null is printed.
    const std::string id = result.gesture ? nlohmann::json(result.gesture->id).dump() : "null";
    fmt::print(
        "{{\"score\": {}, \"positionDistance\": {}, \"curvatureDistance\": {}, \"angleDistance\": {}, "
        "\"pattern\": {}}}\n",
        s.score(), s.positionDistance, s.curvatureDistance, s.angleDistance, id);
    // A full disk or a closed pipe must not pass for a result.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // The flush forces buffered output out while the exit status can still change, and ferror
        // also catches a write that failed earlier.
        std::fprintf(stderr, "inkbrawl-gesture: the result could not be written\n");
        return kCannotWrite;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help wins wherever it stands, even after an unknown command, and exits with 0. A call
    // without arguments prints the same text to stderr and exits with 2.
    for (std::string_view a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return kBadInput;
    }
    if (args[0] != "score") return BadInput(fmt::format("unknown command '{}' (try --help)", args[0]));

    bool normalizeScale = true;
    std::vector<std::string> files;
    // Options may stand before, between or after the files. Only a leading double dash marks an
    // option, so -x would be taken as a file name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--no-scale")
            normalizeScale = false;
        else if (args[i].starts_with("--"))
            return BadInput(fmt::format("unknown option '{}' (try --help)", args[i]));
        else
            files.emplace_back(args[i]);
    }
    // The order of the two names matters: the first is read as the template, the second as the
    // stroke.
    if (files.size() != 2) return BadInput("score needs TEMPLATE.json and STROKE.json (try --help)");
    return Score(files[0], files[1], normalizeScale);
}
