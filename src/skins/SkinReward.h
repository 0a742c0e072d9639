#pragma once
// SkinReward: one skin of the catalogue, and a reward like any other, so every reward road (shop, chest
// room, daily and level-up rewards, progress after matches) can hand it out. Its state lives in
// "SkinsPlayerData.save" under its skinId.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "src/core/Event.h"
#include "src/economy/Reward.h"
#include "src/skins/SkinStates.h"

namespace ink {

struct SkinGameData {
    std::string skinId;
    eng::Sprite icon;          // drawn from the skin's model when the catalogue loads
    std::string skinTemplate;  // the model's template path, cloned onto a fighter
    SkinStates defaultState = SkinStates::Locked;
    std::vector<SkinGetTypes> skinGetTypes;
    int priceMainCurrency = 0;
    int pricePremiumCurrency = 0;
    int daysAmount = 0;
    int levelNumber = 0;
    int adsViews = 0;

    bool Has(SkinGetTypes type) const {
        return std::find(skinGetTypes.begin(), skinGetTypes.end(), type) != skinGetTypes.end();
    }
};

struct SkinPlayerData {
    SkinStates skinState = SkinStates::Locked;
    int percentProgress = 0;
    int adsViews = 0;
};

class SkinReward : public Reward {
public:
    static constexpr const char* kSaveFile = "SkinsPlayerData.save";

    SkinReward() = default;
    explicit SkinReward(SkinGameData data) : skinGameData_(std::move(data)) {}

    Event<SkinReward&> SkinUnlockedEvent;

    const SkinGameData& GetSkinGameData() const { return skinGameData_; }
    SkinGameData& MutableSkinGameData() { return skinGameData_; }
    const SkinPlayerData& PlayerData() const { return skinPlayerData_; }
    SkinStates State() const { return skinPlayerData_.skinState; }
    void SetState(SkinStates state) { skinPlayerData_.skinState = state; }
    const std::string& Id() const { return skinGameData_.skinId; }

    int skinPercentProgress() const { return skinPlayerData_.percentProgress; }
    bool IsProgressSkin() const { return skinGameData_.Has(SkinGetTypes::PercentProgress); }
    bool IsProgressFull() const { return Amount() >= 100; }

    RewardType GetRewardType() const override { return RewardType::Skin; }
    int Amount() const override { return IsProgressSkin() ? skinPlayerData_.percentProgress : 100; }
    void SetAmount(int amount) override { skinPlayerData_.percentProgress = amount; }
    // The icon painted from the skin's model the first time it is asked for (see SetIconPainter).
    eng::Sprite Icon() const override;
    using IconPainter = std::function<eng::Sprite(const std::string& templatePath)>;
    static void SetIconPainter(IconPainter painter);
    std::string Text() const override;
    std::string GetText(int amount) const override { return std::to_string(amount) + "%"; }
    std::string InfoText() const override;
    // Unlocks (and wears) a locked skin; in every state the skin's entry is saved.
    void Collect() override;
    // Fills a locked progress skin by percent (a negative amount lowers it); no unlock.
    void Collect(int amount) override;

    // Reads the saved record (a fresh one when absent) and applies the default state.
    void InitSkin();
    // Whether InitSkin found a saved record (a default state was not applied over it).
    bool HasSavedState() const { return hasSavedState_; }
    void SaveData() const;
    // One rewarded video watched for an Ads skin; the last one needed unlocks it.
    void AddAdsView();

private:
    mutable SkinGameData skinGameData_;  // the icon is painted on first use
    SkinPlayerData skinPlayerData_;
    bool hasSavedState_ = false;
};

}  // namespace ink
