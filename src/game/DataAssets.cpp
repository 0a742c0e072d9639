#include "src/game/DataAssets.h"

namespace ink {

void DataAssets::ReportMissing(const std::string& path) {
    eng::Log::Error("data asset {} is missing: no file {}", path, eng::Resources::FileFor(path).string());
}

}  // namespace ink
