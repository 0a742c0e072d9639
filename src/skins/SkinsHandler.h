#pragma once
// SkinsHandler: the player's skins for the run. It loads the catalogue, restores each skin's saved
// state, knows the used skin, switches it (dressing the player's fighter) and picks the progress skin
// to fill after a match. All skins are saved when the app is paused.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Fresh.h"
#include "src/core/Event.h"
#include "src/core/SingletonComponent.h"
#include "src/skins/SkinsDataSO.h"

namespace ink {

class SkinsHandler : public SingletonComponent<SkinsHandler> {
public:
    ENG_COMPONENT(SkinsHandler)

    std::shared_ptr<const SkinsDataSO> skinsData;  // Data/SkinsData when not set
    Event<SkinReward&> UpdateCurrentUsedSkinEvent;

    void Initialize() override;
    void OnApplicationPause(bool paused) override;

    void SelectSkin(SkinReward& skin);
    std::shared_ptr<SkinReward> GetSkinById(const std::string& id) const;
    // The locked progress skin with the most progress (ties: the random start, else list order); null
    // when every progress skin is owned.
    std::shared_ptr<SkinReward> GetSkinForPercent() const;
    void SubscribeToSkinsUnlockedEvent(const void* owner, std::function<void(SkinReward&)> handler);
    void UnsubscribeFromSkinsUnlockedEvent(const void* owner);
    void SaveData() const;

    SkinReward* currentUsedSkin() const { return currentUsedSkin_.get(); }
    const std::vector<std::shared_ptr<SkinReward>>& AllSkins() const;

private:
    eng::Fresh<std::map<std::string, std::shared_ptr<SkinReward>>> skinsDataDic_;
    eng::Fresh<std::shared_ptr<SkinReward>> currentUsedSkin_;
};

}  // namespace ink
