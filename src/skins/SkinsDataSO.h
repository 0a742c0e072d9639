#pragma once
// The skin catalogue (Data/SkinsData): every skin in shop order, and the ids of the progress skins
// offered after matches. Loading checks unique ids, one skin used by default, and that every
// progress id names a progress skin of the catalogue.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "src/skins/SkinReward.h"

namespace ink {

class SkinsDataSO {
public:
    static constexpr const char* kAssetPath = "Data/SkinsData";

    std::vector<std::shared_ptr<SkinReward>> allSkins;
    std::vector<std::shared_ptr<SkinReward>> percentSkins;

    // InitSkin of every skin, in list order, and the map by id.
    void Init(std::map<std::string, std::shared_ptr<SkinReward>>& map) const;
    // The first used skin in list order; null when none.
    std::shared_ptr<SkinReward> GetUsedSkin() const;
    void SaveData() const;
};

// Reads the catalogue; the skins are fresh objects (no saved state yet).
void from_json(const nlohmann::json& j, SkinsDataSO& data);

}  // namespace ink
