#pragma once
// Loading data assets: those the game cannot start without, and those whose built-in defaults serve
// when the file is absent.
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
        if (!Exists(path)) {
            ReportMissing(path);
            return nullptr;
        }
        return eng::Resources::Load<T>(path);  // logs a malformed file itself
    }

    // The asset, or null when the caller's built-in defaults serve: an absent file says so once per
    // call, a malformed one is logged like a required one and then said to leave the defaults in use.
    template <typename T>
    static std::shared_ptr<const T> LoadOptional(const std::string& path) {
        const bool exists = Exists(path);
        if (exists)
            if (auto loaded = eng::Resources::Load<T>(path)) return loaded;
        ReportDefaults(path, !exists);
        return nullptr;
    }

    // False, after one line naming the file and the field, when the file is there but malformed. An
    // absent optional asset is fine.
    template <typename T>
    static bool CheckOptional(const std::string& path) {
        return !Exists(path) || eng::Resources::Load<T>(path) != nullptr;
    }

private:
    static bool Exists(const std::string& path);
    static void ReportMissing(const std::string& path);
    static void ReportDefaults(const std::string& path, bool missing);
};

}  // namespace ink
