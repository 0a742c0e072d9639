#pragma once
// Loading the data assets the game cannot start without.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace ink {

class DataAssets {
public:
    // The asset at path ("Data/GameSettings"), read with from_json; null after exactly one error line
    // that names the file, and for a malformed file the field (see JsonReader).
    template <typename T>
    static std::shared_ptr<const T> LoadRequired(const std::string& path) {
        if (!std::filesystem::exists(eng::Resources::FileFor(path))) {
            ReportMissing(path);
            return nullptr;
        }
        return eng::Resources::Load<T>(path);  // logs a malformed file itself
    }

private:
    static void ReportMissing(const std::string& path);
};

}  // namespace ink
