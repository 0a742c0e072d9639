#pragma once
// Packaged resources: templates (prefab builders registered by path, e.g. "Prefabs/GameManager")
// and JSON data assets read from content/ by path ("Data/SkinsData" -> content/data/SkinsData.json).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace eng {

class GameObject;
class Scene;
class Transform;

class Resources {
public:
    // A builder makes a fresh object tree under parent and returns its root.
    using Builder = std::function<GameObject*(Scene& scene, Transform* parent)>;

    // Returns the builder it replaces (empty when there was none); an empty builder removes the
    // template, so a stand-in can put back what it covered.
    static Builder RegisterTemplate(const std::string& path, Builder builder);
    static bool HasTemplate(const std::string& path);
    // Every registered template: a test takes them at its start and puts them back at its end, so
    // that what it registers does not change what the next test builds.
    using TemplateSet = std::map<std::string, Builder>;
    static TemplateSet AllTemplates();
    static void SetAllTemplates(TemplateSet templates);
    // Builds the template; Awake runs once the whole tree exists. Null when there is none.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();
    static std::filesystem::path FileFor(const std::string& path);  // the .json file of a data asset

    // The parsed data asset, cached; null (and one log line) when missing or malformed.
    static const nlohmann::json* LoadJson(const std::string& path);
    // A typed data asset read with from_json, cached per path and type. Null when missing or
    // when its fields do not fit (the message names the file and the field).
    template <typename T>
    static std::shared_ptr<const T> Load(const std::string& path) {
        auto key = std::make_pair(path, std::type_index(typeid(T)));
        auto& cache = TypedCache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const T>(it->second);
        const nlohmann::json* j = LoadJson(path);
        if (!j) return nullptr;
        try {
            auto value = std::make_shared<T>(j->get<T>());
            cache[key] = value;
            return value;
        } catch (const std::exception& e) {
            ReportBadAsset(path, e.what());
            return nullptr;
        }
    }
    static void ClearCaches();  // tests
    static void ReportBadAsset(const std::string& path, const std::string& what);

private:
    static std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>>& TypedCache();
};

}  // namespace eng
