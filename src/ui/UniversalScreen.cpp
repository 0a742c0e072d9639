/*
 * Keeps the currency counters and key slots in step with the balances and starts the currency
 * flights. Create builds the slots under a root it switches off, Show redraws everything and
 * subscribes to balance changes, and Hide or OnDestroy unsubscribes. A change arrives in
 * InstanceOnOnCurrencyValueChanged, which relights the keys or runs a counter to the new value.
 * The PlayCurrencyAnimation overloads feed one another: the first finds the settings, the second
 * picks the controller and target, the third plays.
 */
#include "src/ui/UniversalScreen.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "src/core/DelayManager.h"
#include "src/drawing/MatchContext.h"
#include "src/economy/ShopManager.h"
#include "src/game/StatisticsManager.h"

namespace ink {

// Without keyElementsRoot no slots are made. A bad template ends the loop at the first failure, so
// the error is logged once instead of once per slot.
void UniversalScreen::Create() {
    ScreenBase::Create();
    keysElements.clear();
    eng::Transform* row = keyElementsRoot ? &keyElementsRoot->transform() : nullptr;
    const int slots = MatchContext::Settings().maxKeysCount;
    for (int i = 0; i < slots && row; ++i) {
        eng::GameObject* slot = eng::Resources::Instantiate(keyElementTemplate, row);
        auto* element = slot ? slot->GetComponent<KeyCurrencyElement>() : nullptr;
        if (!element) {
            eng::Log::Error("UniversalScreen: \"{}\" is no key slot template", keyElementTemplate);
            if (slot) gameObject().scene().Destroy(slot);
            break;
        }
        keysElements.emplace_back(element);
    }
    if (keyElementsRoot) keyElementsRoot->SetActive(false);
    RefreshKeysElements();
}

void UniversalScreen::Show() {
    ScreenBase::Show();
    // Changes made while hidden were not heard, so the counters jump to the stored balance without
    // counting.
    RefreshCurrencyCount(CurrencyType::Coins, false);
    RefreshCurrencyCount(CurrencyType::Gems, false);
    // Keys bought or spent while the bar was hidden must not leave stale slots lit.
    RefreshKeysElements();
    // Showing twice without a Hide must not subscribe twice, or a change would be handled twice.
    if (!currencySubscription_)
        currencySubscription_ = ShopManager::Instance()->OnCurrencyValueChanged.Subscribe(
            [this](CurrencyType type, int newCount, int added) {
                InstanceOnOnCurrencyValueChanged(type, newCount, added);
            });
}

void UniversalScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    ScreenBase::Hide(std::move(data));
    if (currencySubscription_)
        if (auto* shop = ShopManager::InstanceIfCreated())
            shop->OnCurrencyValueChanged.Unsubscribe(currencySubscription_);
    currencySubscription_ = 0;
}

// The subscription captures this, so it has to go even if the bar is destroyed without a Hide.
void UniversalScreen::OnDestroy() {
    if (currencySubscription_)
        if (auto* shop = ShopManager::InstanceIfCreated())
            shop->OnCurrencyValueChanged.Unsubscribe(currencySubscription_);
    currencySubscription_ = 0;
}

eng::Text* UniversalScreen::CounterText(CurrencyType type) const {
    switch (type) {
        case CurrencyType::Coins:
            return coinsCountText.Get();
        case CurrencyType::Gems:
            return gemsCountText.Get();
        case CurrencyType::Keys:
        default:
            return nullptr;
    }
}

void UniversalScreen::RefreshCurrencyCount(CurrencyType type, bool isAnimate) {
    RefreshCurrencyCount(type, StatisticsManager::Instance().GetCurrency(type), isAnimate);
}

void UniversalScreen::RefreshCurrencyCount(CurrencyType type, int newCount, bool isAnimate) {
    eng::Text* text = CounterText(type);
    if (!text) return;
    // A count still running would fight the new one over the text.
    if (auto it = countTweens_.find(text); it != countTweens_.end()) {
        it->second.Kill(false);
        countTweens_.erase(it);
    }
    if (!isAnimate) {
        SetCurrencyText(text, newCount);
        return;
    }
    eng::Ref<eng::Text> target(text);
    // The count starts from the number last written to this text: if that is 120 when the balance
    // becomes 170, it runs from 120 to 170. A text not written yet counts from 0, the map's
    // default.
    countTweens_[text] = eng::Tween::Value(currentCurrenciesCount[text], newCount, durationOfAccrual,
                                           [this, target](int value) {
                                               if (target) SetCurrencyText(target.Get(), value);
                                           })
                             .SetLink(*this);
}

// Tween steps come through here too, so currentCurrenciesCount follows the text even in the middle
// of a count.
void UniversalScreen::SetCurrencyText(eng::Text* text, int amount) {
    if (!text) return;
    currentCurrenciesCount[text] = amount;
    text->SetText(std::to_string(amount));
}

// Slots light from the front: 2 keys in a row of 3 turn on slots 0 and 1 and turn off slot 2. Keys
// beyond the row's length aren't shown.
void UniversalScreen::RefreshKeysElements() {
    const int keys = ShopManager::Instance()->GetCurrencyCount(CurrencyType::Keys);
    for (std::size_t i = 0; i < keysElements.size(); ++i)
        if (KeyCurrencyElement* slot = keysElements[i].Get()) slot->SetActive(static_cast<int>(i) < keys);
}

// Gives a key flight its goal: with slots 0 and 1 lit, slot 2. When all are lit it falls back to
// the first slot, so that the flight still has somewhere to go.
eng::Transform* UniversalScreen::GetFirstDisabledKey() const {
    for (const auto& ref : keysElements)
        if (KeyCurrencyElement* slot = ref.Get(); slot && !slot->IsActive()) return &slot->transform();
    if (!keysElements.empty())
        if (KeyCurrencyElement* first = keysElements.front().Get()) return &first->transform();
    return nullptr;
}

void UniversalScreen::InstanceOnOnCurrencyValueChanged(CurrencyType type, int newCount, int additionalValue) {
    if (type == CurrencyType::Keys)
        RefreshKeysElements();
    else
        RefreshCurrencyCount(type, newCount, true);
}

const CustomCurrencyAnimateInfo* UniversalScreen::FindAnimateInfo(CurrencyType type) const {
    for (const auto& info : currencyAnimateInfos)
        if (info.Type == type) return &info;
    return nullptr;
}

// A currency without an entry passes null settings on, which makes the next overload run the
// callbacks at once.
void UniversalScreen::PlayCurrencyAnimation(CurrencyType type, const CurrencyAnimationSpawnInfo& spawnInfo,
                                            Callback animationCallback, Callback firstCollideCallback) {
    const CustomCurrencyAnimateInfo* entry = FindAnimateInfo(type);
    PlayCurrencyAnimation(type, spawnInfo, entry ? entry->AnimationInfo : nullptr,
                          std::move(animationCallback), std::move(firstCollideCallback));
}

void UniversalScreen::PlayCurrencyAnimation(CurrencyType type, const CurrencyAnimationSpawnInfo& spawnInfo,
                                            std::shared_ptr<const CurrencyAnimationSettings> settings,
                                            Callback animationCallback, Callback firstCollideCallback) {
    const CustomCurrencyAnimateInfo* entry = FindAnimateInfo(type);
    CurrencyAnimationController* controller = entry ? entry->CurrencyAnimationController.Get() : nullptr;
    if (!controller || !settings) {
        // Callers credit the currency in these callbacks: without a flight they must still run, or
        // the reward would be lost.
        const auto index = static_cast<std::size_t>(type);
        // The error is logged once per currency; the index check keeps an unexpected enum value
        // out of the three-element array.
        if (index < 3 && !reportedMissing_[index]) {
            reportedMissing_[index] = true;
            eng::Log::Error("UniversalScreen has no fly animation for {}; the reward is given at once",
                            ToString(type));
        }
        if (firstCollideCallback) firstCollideCallback();
        if (animationCallback) animationCallback();
        return;
    }
    // The slot is chosen anew for each key flight, before the target is read, because the lit
    // slots change with the balance.
    if (type == CurrencyType::Keys) controller->SetTargetCurrencyPoint(GetFirstDisabledKey());
    eng::Transform* target = controller->TargetCurrencyPoint();
    eng::Transform* parent = target ? target->parent() : nullptr;
    // For a key slot the parent is keyElementsRoot, which Create switched off. It is switched on
    // for the flight, and the wrapped callback switches it off again HideDelayIfInactive seconds
    // after the end.
    if (parent && !parent->gameObject().activeInHierarchy()) {
        eng::GameObject* point = &parent->gameObject();
        point->SetActive(true);
        eng::Ref<eng::GameObject> pointRef(point);
        const float delay = entry->HideDelayIfInactive;
        // The object may be destroyed before the delay is over, so the callbacks hold a Ref, not
        // the pointer. The hiding is scheduled even when the caller gave no callback.
        animationCallback = [then = std::move(animationCallback), pointRef, delay] {
            if (then) then();
            DelayManager::Instance()->ExecuteInTime(delay, [pointRef] {
                if (pointRef) pointRef->SetActive(false);
            });
        };
    }
    PlayCurrencyAnimation(spawnInfo, std::move(settings), controller, std::move(animationCallback),
                          std::move(firstCollideCallback));
}

void UniversalScreen::PlayCurrencyAnimation(const CurrencyAnimationSpawnInfo& spawnInfo,
                                            std::shared_ptr<const CurrencyAnimationSettings> settings,
                                            CurrencyAnimationController* controller,
                                            Callback animationCallback, Callback firstCollideCallback) {
    // This overload can be called directly, so it has to run the callbacks itself when there is no
    // controller.
    if (!controller) {
        if (firstCollideCallback) firstCollideCallback();
        if (animationCallback) animationCallback();
        return;
    }
    controller->Play(spawnInfo, std::move(settings), std::move(animationCallback),
                     std::move(firstCollideCallback));
}

}  // namespace ink
