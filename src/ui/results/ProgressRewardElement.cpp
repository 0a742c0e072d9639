/*
 * Moves a progress bar's slot between its in-progress, next and completed looks and hands out the
 * slot's reward. Completing a slot switches its objects first and then, if asked, calls the
 * virtual GetReward, which the slot kinds here override. A chest slot opens the chest screen for a
 * type drawn from its list. A currency slot sends a fly animation to the universal screen and pays
 * from its callback.
 */
#include "src/ui/results/ProgressRewardElement.h"

#include <memory>

#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "src/chestroom/ChestScreen.h"
#include "src/game/GameResourcesManager.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

namespace {
void SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (eng::GameObject* o = ref.Get()) o->SetActive(active);
}
}  // namespace

// isCompleted_ is not consulted here, so a second call with true asks for the reward again; paying
// once per slot is up to the caller.
void ProgressRewardElementBase::Complete(bool shouldGetReward) {
    SwitchCompletion(true);
    if (shouldGetReward) GetReward();
}

void ProgressRewardElementBase::SwitchCompletion(bool isCompleted) {
    isCompleted_ = isCompleted;
    SetAllActive(completeObjects, isCompleted);
    SetAllActive(inProgressObjects, !isCompleted);
    // Only completion clears the highlight. Uncompleting leaves nextObjects as they were, so the
    // caller sets them with SwitchNext.
    if (isCompleted) SwitchNext(false);
}

void ProgressRewardElementBase::SwitchNext(bool isNext) {
    SetAllActive(nextObjects, isNext);
}

void ChestProgressRewardElement::GetReward() {
    if (availableChestTypes.empty()) {
        eng::Log::Error("a chest progress reward with no chest types gives nothing");
        return;
    }
    const std::string& name = availableChestTypes[static_cast<std::size_t>(
        eng::Random::Range(0, static_cast<int>(availableChestTypes.size())))];
    const std::optional<ChestType> type = ChestTypeFromString(name);
    if (!type) {
        eng::Log::Error("a chest progress reward names an unknown chest type \"{}\"", name);
        return;
    }
    auto info = std::make_shared<ChestScreenInfo>(*type);
    info->ShouldShowWithAnimation = true;
    if (auto* screens = ScreensManager::Instance()) screens->ShowPopup<ChestScreen>(info);
}

void CurrencyProgressRewardElement::GetReward() {
    const CurrencyRewardInfo reward = currencyRewardInfo;
    // The flag sits behind a shared_ptr so that every copy of this callback sees the same one. The
    // reward is captured by value, so paying does not need the slot to be alive still.
    auto pay = [reward, paid = std::make_shared<bool>(false)] {
        if (*paid) return;  // the bar pays a slot once, however many pieces land
        *paid = true;
        if (auto* resources = GameResourcesManager::Instance())
            resources->CollectReward(&reward);
        else
            eng::Log::Error("progress reward of {} {}: no resources manager to pay it", reward.CurrencyValue,
                            ToString(reward.CurrencyType));
    };
    auto* screens = ScreensManager::InstanceIfCreated();
    auto* bar = screens ? screens->GetUniversalScreen<UniversalScreen>() : nullptr;
    if (!bar) {
        pay();  // no fly animation to wait for: the reward is not lost for it
        return;
    }
    CurrencyAnimationSpawnInfo spawn;
    spawn.SpawnPosition = transform().position();
    bar->PlayCurrencyAnimation(reward.CurrencyType, spawn, nullptr, pay);
}

}  // namespace ink
