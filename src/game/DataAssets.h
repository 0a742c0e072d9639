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

    // The asset, or null when the caller's built-in defaults serve. An absent file is quiet here (the
    // start-up check has said that the defaults are in use, see CheckOptional); a malformed one is
    // logged like a required one and then said to leave the defaults in use.
    template <typename T>
    static std::shared_ptr<const T> LoadOptional(const std::string& path) {
        if (!Exists(path)) return nullptr;
        if (auto loaded = eng::Resources::Load<T>(path)) return loaded;
        ReportDefaults(path, false);
        return nullptr;
    }

    // For the start: false, after one line naming the file and the field, when the file is there but
    // malformed; true when it loads, or when it is absent (saying that its defaults are in use).
    template <typename T>
    static bool CheckOptional(const std::string& path) {
        if (Exists(path)) return eng::Resources::Load<T>(path) != nullptr;
        ReportDefaults(path, true);
        return true;
    }

private:
    static bool Exists(const std::string& path);
    static void ReportMissing(const std::string& path);
    static void ReportDefaults(const std::string& path, bool missing);
};

}  // namespace ink
