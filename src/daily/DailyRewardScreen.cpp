/*
 * Lays out the daily sequence and carries one press of the claim button through to the manager.
 * Initialize copies the sequence and the current index and fills the day panels, Show attaches the
 * button, and Update pulses the current day. A press either starts a currency flight, whose
 * callbacks book the reward and close the popup, or does both at once. The manager is asked to
 * book from its own index; the one held here only chooses what is shown and animated.
 */
#include "src/daily/DailyRewardScreen.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "src/daily/DailyRewardManager.h"
#include "src/economy/MoneyReward.h"
#include "src/game/GameManager.h"
#include "src/game/TextSettings.h"
#include "src/skins/SkinRewardPopUp.h"
#include "src/ui/ScreenBaseHideInfo.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"
#include "src/ui/results/RewardPopupShowInfo.h"

namespace ink {

namespace {
// Puts the day number in place of the first {0} of the format; a format without it is shown as it
// is. The default settings serve when no GameManager exists yet.
std::string DayText(int day) {
    static const TextSettings defaults{};
    const GameManager* game = GameManager::InstanceIfCreated();
    std::string text = (game ? game->TextSettings() : defaults).DayFormat;
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(day));
    return text;
}
}  // namespace

void DailyRewardScreen::Initialize(std::shared_ptr<ScreenBaseShowInfo> data) {
    PopupBase::Initialize(data);
    // Nothing else clears this flag, so a screen that has started a claim accepts another only
    // after a new Initialize.
    claiming_ = false;
    auto info = std::dynamic_pointer_cast<DailyRewardScreenInfo>(data);
    // Data of another kind, or none, gives an empty sequence: the panels are all switched off and
    // a press just closes the popup.
    dailyRewardData = info ? info->dailyRewardData : DailyRewardData{};
    if (dailyRewardData.rewards.size() > rewardElements.size())
        eng::Log::Error("DailyRewardScreen has {} day panels for {} daily rewards; the rest are not shown",
                        rewardElements.size(), dailyRewardData.rewards.size());
    for (std::size_t i = 0; i < rewardElements.size(); ++i) {
        DailyRewardElement* element = rewardElements[i].Get();
        if (!element) continue;
        // Panels beyond the sequence are switched off: with 7 panels and 5 rewards, the last two.
        const bool used = i < dailyRewardData.rewards.size();
        element->gameObject().SetActive(used);
        if (!used) continue;
        const Reward& reward = *dailyRewardData.rewards[i];
        const int index = static_cast<int>(i);
        // The element reads its sprites and colours from this screen in SetElement, so it must be
        // given the screen first.
        element->Init(*this);
        element->SetElement(reward.Icon(), DayText(index + 1), reward.InfoText(),
                            index == dailyRewardData.currentIndex, index < dailyRewardData.currentIndex);
    }
}

void DailyRewardScreen::Show() {
    PopupBase::Show();
    pulseTime_ = 0.0f;
    // The id doubles as a flag: a second Show without a Hide adds no second listener, which would
    // run the handler twice per press.
    if (eng::Button* b = claimButton.Get(); b && !claimListener_)
        claimListener_ = b->AddClickListener([this] { OnClaimButtonDown(); });
}

void DailyRewardScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    // Works on a copy, so forcing the animation does not change the caller's object.
    auto hide = data ? std::make_shared<ScreenBaseHideInfo>(*data) : std::make_shared<ScreenBaseHideInfo>();
    hide->ShouldHideWithAnimation = true;
    PopupBase::Hide(hide);
    if (eng::Button* b = claimButton.Get(); b && claimListener_) b->RemoveClickListener(claimListener_);
    claimListener_ = 0;
}

void DailyRewardScreen::Update() {
    if (!IsActive()) return;
    // Unscaled time keeps the pulse going while the game's time scale is zero.
    pulseTime_ += eng::Time::unscaledDeltaTime();
    const int today = dailyRewardData.currentIndex;
    if (today < 0 || today >= static_cast<int>(rewardElements.size())) return;
    if (DailyRewardElement* element = rewardElements[static_cast<std::size_t>(today)].Get()) {
        // The cosine term runs from 0 to 2, so the scale goes from 1 to 1 + pulseScale and back.
        // With 0.06 and 1.4 it is 1.0 at the start, 1.06 after about 0.36 s and 1.0 again after
        // about 0.71 s.
        const float s = 1.0f + pulseScale * 0.5f * (1.0f - std::cos(pulseTime_ * pulseSpeed * 6.2831853f));
        element->transform().SetLocalScale(glm::vec3(s, s, 1.0f));
    }
}

void DailyRewardScreen::OnClaimButtonDown() {
    if (claiming_) return;
    const int index = dailyRewardData.currentIndex;
    // With no reward at this index, as after the last day, the button only closes the popup.
    if (index < 0 || index >= static_cast<int>(dailyRewardData.rewards.size())) {
        ClosePopup();
        return;
    }
    claiming_ = true;
    if (eng::Button* b = claimButton.Get(); b && claimListener_) b->RemoveClickListener(claimListener_);
    claimListener_ = 0;
    const std::shared_ptr<Reward> reward = dailyRewardData.rewards[static_cast<std::size_t>(index)];
    // The callbacks may run after this screen is gone, so they hold a Ref and check it instead of
    // capturing this.
    eng::Ref<DailyRewardScreen> self(this);
    // The flag is on the heap because the lambda is copied into several callbacks, and all the
    // copies must see the same value.
    auto book = [paid = std::make_shared<bool>(false)] {
        if (*paid) return;  // booked once, however many pieces land
        *paid = true;
        if (DailyRewardManager* manager = DailyRewardManager::Instance()) manager->RewardClaimed();
    };
    auto close = [self] {
        if (DailyRewardScreen* screen = self.Get()) screen->ClosePopup();
    };
    auto* money = dynamic_cast<const MoneyReward*>(reward.get());
    ScreensManager* screens = ScreensManager::InstanceIfCreated();
    UniversalScreen* bar = screens ? screens->GetUniversalScreen<UniversalScreen>() : nullptr;
    // Both callbacks book: the landing one for the first piece, the closing one in case nothing
    // landed. A money reward with no bar to fly to falls through and is booked at once.
    if (money && bar) {
        CurrencyAnimationSpawnInfo spawn;
        if (index < static_cast<int>(rewardElements.size()))
            if (DailyRewardElement* element = rewardElements[static_cast<std::size_t>(index)].Get())
                spawn.SpawnPosition = element->transform().position();
        // A game closed while the coins fly leaves the day open: it is booked when the first lands.
        bar->PlayCurrencyAnimation(money->rewardInfo.CurrencyType, spawn, [book, close] {
            book();
            close();
        }, book);
        return;
    }
    // A skin is shown in its own popup over this one; a chest opens its chest screen when booked.
    if (reward && reward->GetRewardType() == RewardType::Skin && screens)
        screens->ShowPopup<SkinRewardPopUp>(std::make_shared<RewardPopupShowInfo>(reward, RewardPlaces::Reward));
    book();
    close();
}

}  // namespace ink
