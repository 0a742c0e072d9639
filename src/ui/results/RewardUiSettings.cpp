/*
 * Parses the reward icons and turns their sprite names into sprites on request. Names are checked
 * against the code sprites during parsing, so a misspelt one fails the load with a DataError and
 * not later as an empty icon. A lookup goes from currency to name to sprite, and the parser uses
 * the same name lookup to find currencies without an entry.
 */
#include "src/ui/results/RewardUiSettings.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/CodeSprites.h"
#include "src/game/JsonReader.h"

namespace ink {

namespace {

// A name without a code sprite gives an empty Sprite here; it is RequiredSpriteName that turns
// such a name into an error.
eng::Sprite SpriteNamed(const std::string& name) {
    const eng::CodeSprite sprite = eng::CodeSprites::Get(name);
    return sprite ? eng::Sprite::FromTexture(sprite.texture, sprite.border) : eng::Sprite{};
}

std::string RequiredSpriteName(JsonReader& r, std::string_view key) {
    const auto name = r.Required<std::string>(key);
    const auto& known = eng::CodeSprites::names();
    if (std::find(known.begin(), known.end(), name) == known.end())
        throw DataError(std::string(key), "there is no sprite \"" + name + "\"");
    return name;
}

}  // namespace

eng::Sprite RewardUiSettings::ChestRewardIcon() const {
    return SpriteNamed(chestRewardIcon);
}

const std::string* RewardUiSettings::SpriteName(CurrencyType currencyType) const {
    // The first match wins, so a second entry for the same currency parses but is not used. The
    // returned pointer leads into rewardUiInfos and lasts only until that list changes.
    for (const RewardUiInfo& info : rewardUiInfos)
        if (info.CurrencyType == currencyType) return &info.CurrencySprite;
    return nullptr;
}

eng::Sprite RewardUiSettings::GetSprite(CurrencyType currencyType) const {
    const std::string* name = SpriteName(currencyType);
    if (!name) {
        eng::Log::Error("{} has no icon for the currency {}", kAssetPath, ToString(currencyType));
        return {};
    }
    return SpriteNamed(*name);
}

void from_json(const nlohmann::json& j, RewardUiInfo& info) {
    JsonReader r(j);
    info.CurrencyType = r.RequiredEnum<CurrencyType>("CurrencyType");
    info.CurrencySprite = RequiredSpriteName(r, "CurrencySprite");
    r.RejectUnknownFields();
}

void from_json(const nlohmann::json& j, RewardUiSettings& settings) {
    JsonReader r(j);
    settings.chestRewardIcon = RequiredSpriteName(r, "chestRewardIcon");
    settings.rewardUiInfos = r.RequiredList<RewardUiInfo>("rewardUiInfos");
    r.RejectUnknownFields();
    // Every currency is shown somewhere; a gap would leave a reward without its icon.
    for (CurrencyType type : kAllCurrencyTypes)
        if (!settings.SpriteName(type))
            throw DataError("rewardUiInfos", std::string("has no entry for the currency ") + ToString(type));
}

}  // namespace ink
