#include "src/skins/SkinsHandler.h"

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "src/economy/RewardAssets.h"
#include "src/fighters/Character.h"
#include "src/fighters/PlayerCharacter.h"
#include "src/game/Level.h"
#include "src/game/LevelManager.h"

namespace ink {

namespace {
const std::vector<std::shared_ptr<SkinReward>>& NoSkins() {
    static const std::vector<std::shared_ptr<SkinReward>> none;
    return none;
}
}  // namespace

void SkinsHandler::Initialize() {
    SingletonComponent<SkinsHandler>::Initialize();
    // Read afresh, not from the asset cache: the skins carry the player's state for this run.
    if (!skinsData) skinsData = RewardAssets::LoadTable<SkinsDataSO>(SkinsDataSO::kAssetPath);
    if (!skinsData) {
        skinsData = std::make_shared<SkinsDataSO>();  // the fault is logged; no skins then
        return;
    }
    skinsData->Init(skinsDataDic_);
    currentUsedSkin_ = skinsData->GetUsedSkin();
    // The default skin reads Used until it is saved; a skin saved as Used is the player's choice and
    // wins over it. Of two saved as Used (a damaged file) the first in the catalogue stays on.
    for (const auto& skin : skinsData->allSkins)
        if (skin->State() == SkinStates::Used && skin->HasSavedState()) {
            currentUsedSkin_ = skin;
            break;
        }
    for (const auto& skin : skinsData->allSkins)
        if (skin != currentUsedSkin_ && skin->State() == SkinStates::Used)
            skin->SetState(SkinStates::Unlocked);
    // The icons are not asked for here: they are painted on workers from the content's registration
    // on, and the first screen that shows one waits for it only if it is not done yet.
}

const std::vector<std::shared_ptr<SkinReward>>& SkinsHandler::AllSkins() const {
    return skinsData ? skinsData->allSkins : NoSkins();
}

void SkinsHandler::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void SkinsHandler::SelectSkin(SkinReward& skin) {
    std::shared_ptr<SkinReward> previous = currentUsedSkin_;
    if (previous && previous.get() != &skin) previous->SetState(SkinStates::Unlocked);
    skin.SetState(SkinStates::Used);
    currentUsedSkin_ = GetSkinById(skin.Id());
    // Both written now: a crash must not bring back the old skin beside the new one.
    if (previous) previous->SaveData();
    skin.SaveData();
    UpdateCurrentUsedSkinEvent.Invoke(skin);
    if (LevelManager* levels = LevelManager::InstanceIfCreated())
        if (Level* level = levels->CurrentLevel())
            if (Character* player = level->Player()) player->SetUsedSkin();
}

std::shared_ptr<SkinReward> SkinsHandler::GetSkinById(const std::string& id) const {
    auto it = skinsDataDic_.find(id);
    return it == skinsDataDic_.end() ? nullptr : it->second;
}

std::shared_ptr<SkinReward> SkinsHandler::GetSkinForPercent() const {
    if (!skinsData || skinsData->percentSkins.empty()) return nullptr;
    const auto& list = skinsData->percentSkins;
    std::shared_ptr<SkinReward> candidate =
        list[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
    for (const auto& x : list) {
        if (x->State() == SkinStates::Locked && x->skinPercentProgress() > candidate->skinPercentProgress())
            candidate = x;
        else if (candidate->State() != SkinStates::Locked && x->State() == SkinStates::Locked)
            candidate = x;
    }
    return candidate->State() == SkinStates::Locked ? candidate : nullptr;
}

void SkinsHandler::SubscribeToSkinsUnlockedEvent(const void* owner,
                                                 std::function<void(SkinReward&)> handler) {
    for (const auto& skin : AllSkins()) skin->SkinUnlockedEvent.Subscribe(owner, handler);
}

void SkinsHandler::UnsubscribeFromSkinsUnlockedEvent(const void* owner) {
    for (const auto& skin : AllSkins())
        while (skin->SkinUnlockedEvent.Unsubscribe(owner)) {
        }
}

void SkinsHandler::SaveData() const {
    if (skinsData) skinsData->SaveData();
}

}  // namespace ink
