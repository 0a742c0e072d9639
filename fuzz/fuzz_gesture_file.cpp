// The gesture file reader: any bytes as a template, a stroke, the accuracy bands or the weapon list,
// read the way the game and the gesture tool read them. Faults must come back as messages.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "src/drawing/gesture/GestureJson.h"

namespace {

std::filesystem::path& File() {
    static std::filesystem::path file = std::filesystem::temp_directory_path() /
                                        ("inkbrawl-fuzz-gesture-" + std::to_string(::getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& file = File();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    (void)ink::LoadGesturePattern(file);
    std::string error;
    if (auto j = ink::ReadJsonFile(file, error)) (void)ink::ParseStroke(*j, error);
    ink::EvaluationAccuracySettings settings;
    (void)ink::LoadEvaluationAccuracySettings(file, settings);
    static const ink::GesturePatternSource templates =
        ink::GesturePatternsFromContent(std::filesystem::path(INKBRAWL_SOURCE_DIR) / "content");
    (void)ink::LoadGestureInfos(file, templates);
    return 0;
}
