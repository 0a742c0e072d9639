/*
 * Answers questions about the authored card settings and reads them from JSON. Level, price and
 * last-level queries find the type's config through GetIdleConfig and leave the arithmetic to it;
 * the affordability test also asks ShopManager for the coin balance. The art getters map a type to
 * a stored name. from_json fills the object and then rejects settings whose types or positions
 * would not give a complete card row.
 */
#include "src/idle/IdleDataSO.h"

#include "engine/log/Log.h"
#include "src/economy/ShopManager.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {
// The art getters return references, so their fallback needs an object that outlives the call.
const std::string kNone;
}

// The pointer leads into idleSettings and is valid only while that vector is not changed.
const IdleTypeConfig* IdleDataSO::GetIdleConfig(IdleCardTypes type) const {
    for (const IdleTypeConfig& c : idleSettings)
        if (c.type == type) return &c;
    return nullptr;
}

IdleLevel IdleDataSO::GetIdleLevelInfo(IdleCardTypes type, int level) const {
    const IdleTypeConfig* config = GetIdleConfig(type);
    if (!config) {
        eng::Log::Error("idle data has no config for the {} card", ToString(type));
        return {};
    }
    return config->LevelInfo(level);
}

bool IdleDataSO::IsEnoughMoneyToUnlock(IdleCardTypes type, int level) const {
    const IdleTypeConfig* config = GetIdleConfig(type);
    // Exactly enough is enough: 50 coins pay for a price of 50.
    return config && ShopManager::Instance()->GetCurrencyCount(CurrencyType::Coins) >= config->Price(level);
}

bool IdleDataSO::IsMaxLevel(IdleCardTypes type, int level) const {
    const IdleTypeConfig* config = GetIdleConfig(type);
    // A type without a config reads as not at its end; IsEnoughMoneyToUnlock also returns false
    // for it, so UpdateCards shows such a card as Locked.
    return config && config->IsMaxLevel(level);
}

const std::string& IdleDataSO::GetBackgroundForCard(IdleCardTypes type) const {
    switch (type) {
        case IdleCardTypes::Force:
            return forceCardBackground;
        case IdleCardTypes::Speed:
            return speedCardBackground;
        case IdleCardTypes::Money:
            return moneyCardBackground;
    }
    return kNone;
}

const std::string& IdleDataSO::GetDisabledBackgroundForCard(IdleCardTypes type) const {
    switch (type) {
        case IdleCardTypes::Force:
            return disabledForceCardBackground;
        case IdleCardTypes::Speed:
            return disabledSpeedCardBackground;
        case IdleCardTypes::Money:
            return disabledMoneyCardBackground;
    }
    return kNone;
}

const std::string& IdleDataSO::GetIconForCard(IdleCardTypes type) const {
    switch (type) {
        case IdleCardTypes::Force:
            return forceCardIcon;
        case IdleCardTypes::Speed:
            return speedCardIcon;
        case IdleCardTypes::Money:
            return moneyCardIcon;
    }
    return kNone;
}

// Throws DataError on a failed type or position check. The fields are already assigned by then, so
// an object whose loading threw must not be used.
void from_json(const nlohmann::json& j, IdleDataSO& d) {
    JsonReader r(j);
    r.Optional("forceCardBackground", d.forceCardBackground);
    r.Optional("speedCardBackground", d.speedCardBackground);
    r.Optional("moneyCardBackground", d.moneyCardBackground);
    r.Optional("disabledForceCardBackground", d.disabledForceCardBackground);
    r.Optional("disabledSpeedCardBackground", d.disabledSpeedCardBackground);
    r.Optional("disabledMoneyCardBackground", d.disabledMoneyCardBackground);
    r.Optional("forceCardIcon", d.forceCardIcon);
    r.Optional("speedCardIcon", d.speedCardIcon);
    r.Optional("moneyCardIcon", d.moneyCardIcon);
    r.Optional("levelUpCardSound", d.levelUpCardSound);
    r.Optional("adsImage", d.adsImage);
    r.Optional("coinImage", d.coinImage);
    d.idleSettings = r.RequiredList<IdleTypeConfig>("idleSettings", 1);
    r.RejectUnknownFields();

    // The fighters read Force and Speed and the income reads Money: each needs exactly one config.
    const IdleCardTypes types[] = {IdleCardTypes::Force, IdleCardTypes::Speed, IdleCardTypes::Money};
    for (IdleCardTypes type : types) {
        int count = 0;
        // Two Speed configs give a count of 2 and a missing one gives 0; both are refused.
        // GetIdleConfig would otherwise silently use the first of two.
        for (const IdleTypeConfig& c : d.idleSettings) count += c.type == type ? 1 : 0;
        if (count != 1)
            throw DataError("idleSettings", std::string("needs exactly one config of type ") +
                                                ToString(type) + ", found " + std::to_string(count));
    }
    // The cards are placed by positionIndex, which must fill 0..count-1.
    std::vector<bool> taken(d.idleSettings.size(), false);
    // Checking range and duplicates is enough to prove there are no gaps, since there are as many
    // configs as positions. Positions 0, 2, 1 pass; 0, 1, 1 fail at the third entry, and slot 2
    // would have stayed a blank card.
    for (std::size_t i = 0; i < d.idleSettings.size(); ++i) {
        const int p = d.idleSettings[i].positionIndex;
        // Carries the list index so that the error points at the offending entry.
        const std::string field = "idleSettings[" + std::to_string(i) + "].positionIndex";
        if (p < 0 || static_cast<std::size_t>(p) >= taken.size())
            throw DataError(field, "must be within 0.." + std::to_string(taken.size() - 1));
        if (taken[static_cast<std::size_t>(p)]) throw DataError(field, "is used by two cards");
        taken[static_cast<std::size_t>(p)] = true;
    }
}

}  // namespace ink
