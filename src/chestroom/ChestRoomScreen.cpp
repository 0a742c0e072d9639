/*
 * Drives the popup from the room's events rather than directly from taps: a tap only asks
 * BaseChestRoom to open a slot, add slots or close, and the picture changes when the matching
 * event comes back. Show subscribes, then reads the visit and picks one of three layouts: keys,
 * video offer or continue. Hide removes those subscriptions. The tile handlers added in Create are
 * not removed by Hide, so they check subscribed_ before acting.
 */
#include "src/chestroom/ChestRoomScreen.h"

#include "src/chestroom/BaseChestRoom.h"
#include "src/core/DelayManager.h"
#include "src/services/BannerController.h"
#include "src/ui/ScreensManager.h"

namespace ink {

void ChestRoomScreen::Create() {
    PopupBase::Create();
    for (auto& ref : chestRoomElements)
        if (ChestRoomElement* tile = ref.Get())
            tile->ButtonDownEvent.Subscribe(this,
                                            [this](ChestRoomElement* t) { Element_ButtonDownEvent(t); });
}

void ChestRoomScreen::Show() {
    PopupBase::Show();
    Subscribe();
    const BaseChestRoom* room = BaseChestRoom::Instance();
    const ChestRoomChestData* visit = room ? room->ChestRoomData() : nullptr;
    if (eng::Image* best = bestRewardImage.Get()) {
        const auto& reward = room ? room->BestReward() : nullptr;
        best->gameObject().SetActive(reward != nullptr);
        if (reward) best->SetSprite(reward->Icon());
    }
    for (auto& ref : chestRoomElements)
        if (ChestRoomElement* tile = ref.Get()) tile->SetClosed();
    // A fresh visit starts with three keys; one resumed after a restart where it was left.
    const int keys = visit ? visit->baseSlots : 0;
    // Both are turned off first because the branches below mostly turn things on; otherwise the
    // continue button of an earlier visit would still be there beside the keys.
    SwitchContinue(false);
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) panel->DisablePanel();
    // Two keys left show the row with two bright icons. No keys but canUnlockTimes at 1 show the
    // video offer, and zero for both shows continue. Without a visit the row appears with all its
    // keys dimmed.
    if (keys > 0 || !visit) {
        SwitchKeys(true);
        if (ChestRoomKeysUI* row = chestRoomKeys.Get()) row->SetKeysCount(keys);
    } else if (visit->canUnlockTimes > 0) {
        OnBaseSlotsIsOver();
    } else {
        OnAdditionalSlotsIsOver();
    }
}

void ChestRoomScreen::Hide(std::shared_ptr<ScreenBaseHideInfo> data) {
    PopupBase::Hide(std::move(data));
    Unsubscribe();
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) panel->DisablePanel();
}

void ChestRoomScreen::Subscribe() {
    // A second Show without a Hide between them stops here. Otherwise the continue button would
    // get another listener, and the id needed to remove the first would be overwritten.
    if (subscribed_) return;
    subscribed_ = true;
    BaseChestRoom::OpenSlotEvent().Subscribe(this, [this](std::shared_ptr<Reward> r) { ChestOpened(r); });
    BaseChestRoom::AddSlotsEvent().Subscribe(this, [this] { OnSlotsAdded(); });
    BaseChestRoom::BaseSlotsIsOver().Subscribe(this, [this] { OnBaseSlotsIsOver(); });
    BaseChestRoom::AdditionalSlotsIsOver().Subscribe(this, [this] { OnAdditionalSlotsIsOver(); });
    BaseChestRoom::CloseChestRoomEvent().Subscribe(this, [this] { OnChestRoomClose(); });
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) {
        panel->RewardedKeysButtonDown.Subscribe(this, [this] { RewardedButtonDown(); });
        panel->NoThanksButtonDown.Subscribe(this, [this] { CloseChestRoom(); });
    }
    if (eng::Button* button = continueButton.Get())
        continueListener_ = button->AddClickListener([this] { CloseChestRoom(); });
}

void ChestRoomScreen::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    BaseChestRoom::OpenSlotEvent().Unsubscribe(this);
    BaseChestRoom::AddSlotsEvent().Unsubscribe(this);
    BaseChestRoom::BaseSlotsIsOver().Unsubscribe(this);
    BaseChestRoom::AdditionalSlotsIsOver().Unsubscribe(this);
    BaseChestRoom::CloseChestRoomEvent().Unsubscribe(this);
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) {
        panel->RewardedKeysButtonDown.Unsubscribe(this);
        panel->NoThanksButtonDown.Unsubscribe(this);
    }
    if (eng::Button* button = continueButton.Get(); button && continueListener_ != 0)
        button->RemoveClickListener(continueListener_);
    continueListener_ = 0;
}

void ChestRoomScreen::SwitchKeys(bool on) {
    if (ChestRoomKeysUI* row = chestRoomKeys.Get()) row->gameObject().SetActive(on);
}

void ChestRoomScreen::SwitchContinue(bool on) {
    if (eng::Button* button = continueButton.Get()) button->gameObject().SetActive(on);
}

void ChestRoomScreen::Element_ButtonDownEvent(ChestRoomElement* element) {
    // Only while shown: a tile tapped during the hide opens nothing.
    if (!subscribed_ || !element || element->IsRevealed()) return;
    // Stored before TryOpenSlot, because ChestOpened receives only the reward and finds the tile
    // to flip here, even if the event is raised inside that call.
    lastPushedElement = element;
    if (BaseChestRoom* room = BaseChestRoom::Instance()) room->TryOpenSlot();
}

void ChestRoomScreen::ChestOpened(const std::shared_ptr<Reward>& reward) {
    const BaseChestRoom* room = BaseChestRoom::Instance();
    const ChestRoomChestData* visit = room ? room->ChestRoomData() : nullptr;
    // The count is read back from the room instead of being lowered here, so the row cannot drift
    // from the visit's own baseSlots.
    if (ChestRoomKeysUI* row = chestRoomKeys.Get()) row->SetKeysCount(visit ? visit->baseSlots : 0);
    if (ChestRoomElement* tile = lastPushedElement.Get()) tile->SetRewarded(reward);
}

// Show also calls this directly, for a visit resumed with no keys but an unlock left.
void ChestRoomScreen::OnBaseSlotsIsOver() {
    SwitchKeys(false);
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) panel->EnablePanel();
}

void ChestRoomScreen::OnSlotsAdded() {
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) panel->DisablePanel();
    SwitchKeys(true);
    if (ChestRoomKeysUI* row = chestRoomKeys.Get()) row->SetKeysCount(ChestRoomChestData::kSlotsPerStage);
}

void ChestRoomScreen::OnAdditionalSlotsIsOver() {
    SwitchKeys(false);
    if (ChestRoomRewardedPanel* panel = chestRoomRewardedPanel.Get()) panel->DisablePanel();
    SwitchContinue(true);
}

void ChestRoomScreen::RewardedButtonDown() {
    if (BaseChestRoom* room = BaseChestRoom::Instance()) room->TryAddSlots();
}

// Both the continue button and the panel's no-thanks button end up here. This only asks the room
// to close; the popup itself goes away in OnChestRoomClose, once the room raises its event.
void ChestRoomScreen::CloseChestRoom() {
    if (BaseChestRoom* room = BaseChestRoom::Instance()) room->CloseChestRoom();
}

void ChestRoomScreen::OnChestRoomClose() {
    // The callback runs kClosedDelay seconds later, when the screen may already be destroyed, so
    // it holds a Ref and checks it instead of capturing this.
    eng::Ref<ChestRoomScreen> self(this);
    DelayManager::Instance()->ExecuteInTime(kClosedDelay, [self] {
        if (ChestRoomScreen* screen = self.Get(); screen && !screen->OnClosed.empty())
            screen->OnClosed.Invoke();
    });
    if (BannerController* banner = BannerController::Instance()) banner->TryLoadBanner();
    ClosePopup();
}

}  // namespace ink
