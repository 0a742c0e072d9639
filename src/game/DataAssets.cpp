#include "src/game/DataAssets.h"

#include <system_error>

namespace ink {

bool DataAssets::Exists(const std::string& path) {
    std::error_code ec;
    // A dangling link counts as absent; a folder or a device in its place is reported by the reader.
    return std::filesystem::exists(eng::Resources::FileFor(path), ec);
}

void DataAssets::ReportMissing(const std::string& path) {
    eng::Log::Error("data asset {} is missing: no file {}", path, eng::Resources::FileFor(path).string());
}

void DataAssets::ReportDefaults(const std::string& path, bool missing) {
    if (missing)
        eng::Log::Warning("data asset {} is missing (no file {}); its defaults are in use", path,
                          eng::Resources::FileFor(path).string());
    else
        eng::Log::Warning("data asset {}: its defaults are in use", path);  // after the fault's own line
}

}  // namespace ink
