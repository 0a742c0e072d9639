/*
 * Keeps the player's record of one skin, from loading through progress to unlocking. InitSkin
 * reads the record from the save file and must run before the state is relied on; the two Collect
 * overloads and AddAdsView then change it and save it. Filling progress and unlocking are separate
 * steps: reaching 100 percent leaves the skin locked until Collect() is called.
 */
#include "src/skins/SkinReward.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/save/SaveFiles.h"
#include "src/daily/DailyMissionManager.h"
#include "src/game/GameManager.h"
#include "src/skins/SkinsHandler.h"

namespace ink {

namespace {

nlohmann::json ToJson(const SkinPlayerData& d) {
    return {{"skinState", static_cast<int>(d.skinState)},
            {"percentProgress", d.percentProgress},
            {"adsViews", d.adsViews}};
}

// A damaged entry reads as fresh, field by field: a bad state must not unlock anything.
SkinPlayerData FromJson(const nlohmann::json& j, const std::string& id) {
    SkinPlayerData d;
    if (!j.is_object()) {
        eng::Log::Warning("{}: the entry of skin {} is not a record; read as new", SkinReward::kSaveFile, id);
        return d;
    }
    // A missing key or a value that is not an integer gives the fallback, so one bad field does
    // not cost the others.
    const auto integer = [&](const char* key, int fallback) {
        auto it = j.find(key);
        return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
    };
    const int state = integer("skinState", 0);
    // The range is tested before the cast, so a number outside 0 to 2 never becomes a SkinStates
    // value.
    if (state >= 0 && state <= 2) {
        d.skinState = static_cast<SkinStates>(state);
    } else {
        eng::Log::Warning("{}: skin {} holds state {}; read as locked", SkinReward::kSaveFile, id, state);
    }
    d.percentProgress = integer("percentProgress", 0);
    // Views cannot be negative, but percentProgress is taken as it stands, since Collect(int) may
    // lower it below 0.
    d.adsViews = std::max(0, integer("adsViews", 0));
    return d;
}

}  // namespace

namespace {
// Held inside a function so that it is constructed on first use, whatever the order in which other
// files' statics start.
SkinReward::IconPainter& Painter() {
    static SkinReward::IconPainter painter;
    return painter;
}
}  // namespace

void SkinReward::SetIconPainter(IconPainter painter) {
    Painter() = std::move(painter);
}

eng::Sprite SkinReward::Icon() const {
    // A valid icon is kept and not painted again; with no painter set, or an invalid result, the
    // next call tries again.
    if (!skinGameData_.icon.valid() && Painter()) skinGameData_.icon = Painter()(skinGameData_.skinTemplate);
    return skinGameData_.icon;
}

std::string SkinReward::Text() const {
    return IsProgressSkin() && Amount() < 100 ? GetText(Amount()) : std::string();
}

std::string SkinReward::InfoText() const {
    const GameManager* game = GameManager::InstanceIfCreated();
    return game ? game->TextSettings().SkinText : TextSettings{}.SkinText;
}

void SkinReward::InitSkin() {
    const auto saved = eng::SaveFiles::TryLoad<nlohmann::json>(skinGameData_.skinId, kSaveFile);
    hasSavedState_ = saved.has_value();
    skinPlayerData_ = saved ? FromJson(*saved, skinGameData_.skinId) : SkinPlayerData{};
    // The default replaces only Locked, whether that was saved or fresh; a further saved state is
    // kept.
    if (skinPlayerData_.skinState == SkinStates::Locked && skinGameData_.defaultState != SkinStates::Locked)
        skinPlayerData_.skinState = skinGameData_.defaultState;
}

void SkinReward::SaveData() const {
    eng::SaveFiles::Save(skinGameData_.skinId, ToJson(skinPlayerData_), kSaveFile);
}

void SkinReward::Collect() {
    if (skinPlayerData_.skinState == SkinStates::Locked) {
        // The state changes before the event, so listeners already see the skin unlocked, and a
        // second Collect() brings no second event or mission point. Saving comes last, after
        // SelectSkin.
        skinPlayerData_.skinState = SkinStates::Unlocked;
        SkinUnlockedEvent.Invoke(*this);
        if (DailyMissionManager* missions = DailyMissionManager::Instance())
            missions->AddValueToMission(DailyMissionType::OpenSkins, 1);
        if (SkinsHandler* handler = SkinsHandler::Instance()) handler->SelectSkin(*this);
    }
    SaveData();
}

void SkinReward::Collect(int amount) {
    if (skinPlayerData_.skinState == SkinStates::Locked) {
        // A gain needs a progress skin still below 100, while a negative amount always applies.
        // The sum is not capped at 100: 95 plus 10 stores 105, and later gains are then ignored.
        const bool fills =
            IsProgressSkin() ? (amount < 0 || skinPlayerData_.percentProgress < 100) : amount < 0;
        if (fills) {
            // Added in long long and clamped, because an int sum could overflow.
            const long long sum = static_cast<long long>(skinPlayerData_.percentProgress) + amount;
            skinPlayerData_.percentProgress = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
        }
    }
    SaveData();
}

void SkinReward::AddAdsView() {
    if (skinPlayerData_.skinState != SkinStates::Locked || !skinGameData_.Has(SkinGetTypes::Ads)) return;
    // With 3 views needed, the first two are just saved and the third unlocks through Collect(),
    // which saves too. With 0 needed, nothing happens here.
    if (skinPlayerData_.adsViews < skinGameData_.adsViews) {
        ++skinPlayerData_.adsViews;
        // Saved at once: a watched video is the player's even if the game dies before the next pause.
        if (skinPlayerData_.adsViews >= skinGameData_.adsViews)
            Collect();
        else
            SaveData();
    }
}

}  // namespace ink
