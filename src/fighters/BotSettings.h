#pragma once
// The bots' settings asset ("Data/BotSettings"): a record per bot type, the names bots are given
// and the flags they show (flag sprite names, e.g. "flag_3").
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/fighters/BotInfo.h"

namespace ink {

class BotSettings {
public:
    std::vector<BotInfo> botInfos;
    std::vector<std::string> botNames;
    std::vector<std::string> availableCountries;

    // The first record of this type, or null.
    const BotInfo* GetBotInfo(BotType type) const;
    // Uniformly random entries; an empty list gives "" (and a log line).
    std::string GetRandomName() const;
    std::string GetRandomCountry() const;

    // The asset, or null (logged) when it is missing or malformed.
    static std::shared_ptr<const BotSettings> Load();
};

void from_json(const nlohmann::json& j, BotSettings& settings);

}  // namespace ink
