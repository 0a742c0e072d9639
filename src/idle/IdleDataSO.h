#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "src/idle/IdleCardTypes.h"
#include "src/idle/IdleLevel.h"
#include "src/idle/IdleTypeConfig.h"

namespace ink {

// The idle cards' authored data (Data/IdleData): art names and one curve per card type. Loading checks
// that every type has exactly one config and that the positions fill the card row.
class IdleDataSO {
public:
    static constexpr const char* kAssetPath = "Data/IdleData";

    // Sprite and sound names (art is drawn in code and looked up by name).
    std::string forceCardBackground, speedCardBackground, moneyCardBackground;
    std::string disabledForceCardBackground, disabledSpeedCardBackground, disabledMoneyCardBackground;
    std::string forceCardIcon, speedCardIcon, moneyCardIcon;
    std::string levelUpCardSound;  // nothing plays it
    std::string adsImage, coinImage;
    std::vector<IdleTypeConfig> idleSettings;

    // Level L of the card (L counts from 1; L = 0 gives startModificator - modificatorChangeValue, which
    // is what a never-bought card hands the fighter). A type without a config is logged and reads {0, 0}.
    IdleLevel GetIdleLevelInfo(IdleCardTypes type, int level) const;
    int GetCardPrice(IdleCardTypes type, int level) const { return GetIdleLevelInfo(type, level).price; }
    // Whether the coin balance (ShopManager) pays for level L; false for a type without a config.
    bool IsEnoughMoneyToUnlock(IdleCardTypes type, int level) const;
    // Called with the stored level.
    bool IsMaxLevel(IdleCardTypes type, int level) const;
    // The first config of that type; null when there is none.
    const IdleTypeConfig* GetIdleConfig(IdleCardTypes type) const;

    const std::string& GetBackgroundForCard(IdleCardTypes type) const;
    const std::string& GetDisabledBackgroundForCard(IdleCardTypes type) const;
    const std::string& GetIconForCard(IdleCardTypes type) const;
};

void from_json(const nlohmann::json& j, IdleDataSO& data);

}  // namespace ink
