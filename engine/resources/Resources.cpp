/*
 * Resolves resource paths in two ways: to registered builders that create GameObjects, and to JSON
 * files below a content root. Templates, root and caches are statics shared by the whole program.
 * LoadJson remembers failures as well as results, and changing the root clears both caches, since
 * their entries came from the old one.
 */
#include "engine/resources/Resources.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/resources/DataFile.h"
#include "engine/app/Engine.h"

#ifndef INKBRAWL_SOURCE_DIR
#define INKBRAWL_SOURCE_DIR "."
#endif

namespace eng {

namespace {
std::map<std::string, Resources::Builder>& Templates() {
    // Built on first call, so a registration made during static initialisation finds the map
    // ready.
    static std::map<std::string, Resources::Builder> t;
    return t;
}
std::map<std::string, std::optional<nlohmann::json>>& JsonCache() {
    static std::map<std::string, std::optional<nlohmann::json>> c;
    return c;
}
std::filesystem::path& Root() {
    static std::filesystem::path root = [] {
        // A variable that is set but empty counts as unset. This runs once; later changes go
        // through SetContentRoot.
        if (const char* env = std::getenv("INKBRAWL_CONTENT_DIR"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(INKBRAWL_SOURCE_DIR) / "content";
    }();
    return root;
}
}  // namespace

// The type is part of the key, so one path can hold an entry for each type.
std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>>& Resources::TypedCache() {
    static std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> c;
    return c;
}

Resources::Builder Resources::RegisterTemplate(const std::string& path, Builder builder) {
    auto& templates = Templates();
    Builder previous;
    if (auto it = templates.find(path); it != templates.end()) {
        // The old builder is handed back so that the caller can restore it; an empty builder just
        // removes the entry.
        previous = std::move(it->second);
        templates.erase(it);
    }
    if (builder) templates.emplace(path, std::move(builder));
    return previous;
}

bool Resources::HasTemplate(const std::string& path) { return Templates().count(path) > 0; }

Resources::TemplateSet Resources::AllTemplates() { return Templates(); }

void Resources::SetAllTemplates(TemplateSet templates) { Templates() = std::move(templates); }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto it = Templates().find(path);
    if (it == Templates().end()) return nullptr;
    auto& scene = Engine::Get().scene();
    // Stays open until the builder has returned.
    Scene::BuildScope scope(scene);
    return it->second(scene, parent);
}

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
    ClearCaches();
}

const std::filesystem::path& Resources::ContentRoot() { return Root(); }

std::filesystem::path Resources::FileFor(const std::string& path) {
    // The first folder of a resource path is lower case on disk: "Data/X" -> data/X.json.
    std::string rel = path;
    auto slash = rel.find('/');
    // Without a slash, find gives npos and the whole name is lowered. The unsigned char cast
    // matters because tolower is undefined for negative values.
    for (std::size_t i = 0; i < rel.size() && i < slash; ++i)
        rel[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(rel[i])));
    return Root() / (rel + ".json");
}

const nlohmann::json* Resources::LoadJson(const std::string& path) {
    auto& cache = JsonCache();
    // The pointer leads into the map, whose entries do not move when others are added; it holds
    // until the caches are cleared. A stored nullopt answers null without touching the disk or
    // logging again.
    if (auto it = cache.find(path); it != cache.end()) return it->second ? &*it->second : nullptr;
    auto file = FileFor(path);
    std::error_code ec;
    // A missing file is the caller's to report (required or optional); anything else in its place is bad.
    if (!std::filesystem::exists(file, ec)) {
        // The absence is remembered too, so a file created later is not noticed before
        // ClearCaches.
        cache[path] = std::nullopt;
        return nullptr;
    }
    std::string error;
    cache[path] = ReadJsonDataFile(file, error);
    if (!cache[path]) {
        ReportBadAsset(path, error);
        return nullptr;
    }
    return &*cache[path];
}

void Resources::ReportBadAsset(const std::string& path, const std::string& what) {
    Log::Error("data asset {} ({}) is malformed: {}", path, FileFor(path).string(), what);
}

void Resources::ClearCaches() {
    JsonCache().clear();
    TypedCache().clear();
}

}  // namespace eng
