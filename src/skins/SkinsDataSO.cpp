/*
 * Turns the catalogue's JSON into skin objects, throwing a DataError that names the field when an
 * entry breaks a rule, and then sets up, searches and saves those objects. from_json reads all
 * skins before the progress list, because that list refers to them by id. Both lists share the
 * same objects, so a state changed through one is seen through the other.
 */
#include "src/skins/SkinsDataSO.h"

#include <set>

#include "src/game/JsonReader.h"

namespace ink {

namespace {

SkinGameData ReadSkin(const nlohmann::json& j) {
    JsonReader r(j);
    SkinGameData d;
    d.skinId = r.Required<std::string>("skinId");
    if (d.skinId.empty()) throw DataError("skinId", "is empty");
    // Without a skinTemplate the path comes from the id: "red" gives "Skins/red".
    d.skinTemplate = r.OptionalOr<std::string>("skinTemplate", "Skins/" + d.skinId);
    r.OptionalEnum("defaultState", d.defaultState);
    d.skinGetTypes = r.RequiredList<SkinGetTypes>("skinGetTypes", 1);
    // These amounts are optional by themselves; skinGetTypes decides which of them must be above
    // 0, so it is read before the checks below.
    r.Optional("priceMainCurrency", d.priceMainCurrency);
    r.Optional("pricePremiumCurrency", d.pricePremiumCurrency);
    r.Optional("daysAmount", d.daysAmount);
    r.Optional("levelNumber", d.levelNumber);
    r.Optional("adsViews", d.adsViews);
    // A price of 0 or less would hand the skin out for nothing (or pay the player for it).
    if (d.Has(SkinGetTypes::MainCurrency) && d.priceMainCurrency <= 0)
        throw DataError("priceMainCurrency", "must be above 0 for a coin skin");
    if (d.Has(SkinGetTypes::PremiumCurrency) && d.pricePremiumCurrency <= 0)
        throw DataError("pricePremiumCurrency", "must be above 0 for a gem skin");
    if (d.Has(SkinGetTypes::Ads) && d.adsViews <= 0)
        throw DataError("adsViews", "must be above 0 for a video skin");
    r.RejectUnknownFields();
    return d;
}

}  // namespace

// The map shares the skins with allSkins and is emptied first, so a second call leaves no old
// entries. emplace would keep the first of two equal ids; from_json has already refused such a
// catalogue.
void SkinsDataSO::Init(std::map<std::string, std::shared_ptr<SkinReward>>& map) const {
    map.clear();
    for (const auto& skin : allSkins) {
        skin->InitSkin();
        map.emplace(skin->Id(), skin);
    }
}

std::shared_ptr<SkinReward> SkinsDataSO::GetUsedSkin() const {
    for (const auto& skin : allSkins)
        if (skin->State() == SkinStates::Used) return skin;
    return nullptr;
}

void SkinsDataSO::SaveData() const {
    for (const auto& skin : allSkins) skin->SaveData();
}

void from_json(const nlohmann::json& j, SkinsDataSO& data) {
    JsonReader r(j);
    const std::vector<nlohmann::json> skins = r.RequiredList<nlohmann::json>("allSkins", 1);
    std::set<std::string> ids;
    int usedByDefault = 0;
    // The lists are refilled in place, so a throw further down leaves data partly filled.
    data.allSkins.clear();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::string field = "allSkins[" + std::to_string(i) + "]";
        SkinGameData d = JsonReader::Within(field, [&] { return ReadSkin(skins[i]); });
        // insert reports false for an id seen before; a repeat in the third entry is reported as
        // "allSkins[2].skinId".
        if (!ids.insert(d.skinId).second) throw DataError(field + ".skinId", "repeats " + d.skinId);
        if (d.defaultState == SkinStates::Used) ++usedByDefault;
        data.allSkins.push_back(std::make_shared<SkinReward>(std::move(d)));
    }
    // Neither none nor two will do: the player starts with this skin until another choice is
    // saved.
    if (usedByDefault != 1) throw DataError("allSkins", "needs exactly one skin with defaultState Used");
    const std::vector<std::string> percent = r.RequiredList<std::string>("percentSkins", 1);
    data.percentSkins.clear();
    for (std::size_t i = 0; i < percent.size(); ++i) {
        std::shared_ptr<SkinReward> found;
        // Ids are unique by now, so at most one skin matches.
        for (const auto& skin : data.allSkins)
            if (skin->Id() == percent[i]) found = skin;
        const std::string field = "percentSkins[" + std::to_string(i) + "]";
        if (!found) throw DataError(field, "names no skin: " + percent[i]);
        if (!found->IsProgressSkin()) throw DataError(field, percent[i] + " is not a PercentProgress skin");
        data.percentSkins.push_back(found);
    }
    r.RejectUnknownFields();
}

}  // namespace ink
