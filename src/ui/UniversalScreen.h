#pragma once
// The currency bar drawn above an authored set of screens: the coins and gems counters and a row of
// key slots. Every currency fly animation goes through it, so icons fly to the counter on show.
//
//   auto* bar = ScreensManager::Instance()->GetUniversalScreen<UniversalScreen>();
//   bar->PlayCurrencyAnimation(CurrencyType::Gems, spawn, [] { ClosePopup(); },
//                              [reward] { ShopManager::Instance()->AddCurrency(reward); });
//
// The counters follow the stored balances: while shown, a change counts the text up over
// durationOfAccrual; a change made while hidden is shown as it stands at the next Show. The key row
// is off except during a key fly animation (and HideDelayIfInactive after it).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "src/chestroom/KeyCurrencyElement.h"
#include "src/economy/CurrencyAnimationController.h"
#include "src/economy/CurrencyAnimationSettings.h"
#include "src/economy/CurrencyType.h"
#include "src/ui/ScreenBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

// How the bar flies one currency: its settings, the controller on the bar that flies it, and how
// long a counter switched on for a flight stays on afterwards.
struct CustomCurrencyAnimateInfo {
    CurrencyType Type = CurrencyType::Coins;
    std::shared_ptr<const CurrencyAnimationSettings> AnimationInfo;
    eng::Ref<ink::CurrencyAnimationController> CurrencyAnimationController;
    float HideDelayIfInactive = 0.0f;  // seconds
};

class UniversalScreen : public ScreenBase {
public:
    ENG_COMPONENT(UniversalScreen)

    using Callback = CurrencyAnimationController::Callback;

    UniversalScreen() = default;

    eng::Ref<eng::Text> coinsCountText;
    eng::Ref<eng::Text> gemsCountText;
    float durationOfAccrual = 0.5f;  // seconds a counter takes to count to a new value
    std::vector<CustomCurrencyAnimateInfo> currencyAnimateInfos;
    std::string keyElementTemplate;  // resource path of a KeyCurrencyElement slot
    eng::Ref<eng::GameObject> keyElementsRoot;
    eng::Fresh<std::map<const eng::Text*, int>> currentCurrenciesCount;  // what each counter shows now
    eng::Fresh<std::vector<eng::Ref<KeyCurrencyElement>>> keysElements;

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void PlayCurrencyAnimation(CurrencyType type, const CurrencyAnimationSpawnInfo& spawnInfo,
                               Callback animationCallback, Callback firstCollideCallback);
    void PlayCurrencyAnimation(CurrencyType type, const CurrencyAnimationSpawnInfo& spawnInfo,
                               std::shared_ptr<const CurrencyAnimationSettings> settings,
                               Callback animationCallback, Callback firstCollideCallback);
    void PlayCurrencyAnimation(const CurrencyAnimationSpawnInfo& spawnInfo,
                               std::shared_ptr<const CurrencyAnimationSettings> settings,
                               CurrencyAnimationController* controller, Callback animationCallback,
                               Callback firstCollideCallback);

    void RefreshCurrencyCount(CurrencyType type, bool isAnimate);
    void RefreshCurrencyCount(CurrencyType type, int newCount, bool isAnimate);
    void SetCurrencyText(eng::Text* text, int amount);
    void RefreshKeysElements();
    eng::Transform* GetFirstDisabledKey() const;
    void InstanceOnOnCurrencyValueChanged(CurrencyType type, int newCount, int additionalValue);

    // The first animate info of that currency, or null.
    const CustomCurrencyAnimateInfo* FindAnimateInfo(CurrencyType type) const;

    void OnDestroy() override;

private:
    eng::Text* CounterText(CurrencyType type) const;

    eng::Fresh<std::map<const eng::Text*, eng::Tween>> countTweens_;
    eng::Fresh<std::uint64_t> currencySubscription_{0};
    eng::Fresh<std::array<bool, 3>> reportedMissing_{};
};

}  // namespace ink
