#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace ink {

// The shop's authored layout (Data/ShopLayout): one to three sections, each a tab caption and its
// skins in tile order (at most kMaxTiles, each a skin of the catalogue).
struct ShopLayout {
    static constexpr const char* kAssetPath = "Data/ShopLayout";
    static constexpr std::size_t kMaxSections = 3;
    static constexpr std::size_t kMaxTiles = 6;
    struct Section {
        std::string tab;
        std::vector<std::string> skins;
    };
    std::vector<Section> sections;
};
void from_json(const nlohmann::json& j, ShopLayout& layout);

// Registers "Screens/ShopController": the shop screen built from Data/ShopLayout.
void RegisterShopScreen();

}  // namespace ink
