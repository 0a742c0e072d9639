/*
 * Shows one chest room tile, closed or turned over, and starts the payment when it reveals money.
 * A click changes nothing here: it is passed on through ButtonDownEvent, and the tile turns only
 * when SetRewarded is called. SetClosed brings it back to its starting state at any moment, even
 * in the middle of a flip, because flip_ holds whichever half is running.
 */
#include "src/chestroom/ChestRoomElement.h"

#include <algorithm>

#include "src/chestroom/BaseChestRoom.h"
#include "src/economy/CurrencyAnimationSpawnInfo.h"
#include "src/economy/MoneyReward.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

namespace {
constexpr int kMaxFlyingIcons = 30;

void Switch(eng::Component* component, bool on) {
    if (component) component->gameObject().SetActive(on);
}
}  // namespace

void ChestRoomElement::Awake() {
    // The zero check keeps a second Awake from adding another listener, which would report each
    // click twice.
    if (eng::Button* b = button.Get(); b && clickListener_ == 0)
        clickListener_ = b->AddClickListener([this] { ButtonDownEvent.Invoke(this); });
}

void ChestRoomElement::OnDestroy() {
    flip_.Kill();
}

void ChestRoomElement::SetClosed() {
    flip_.Kill();
    revealed_ = false;
    // A flip stopped midway leaves the tile narrowed, so full size is restored here.
    transform().SetLocalScale(glm::vec3(1.0f));
    Switch(background.Get(), false);
    Switch(text.Get(), false);
    if (eng::Button* b = button.Get()) b->SetInteractable(true);
    if (eng::Image* face = image.Get()) {
        const BaseChestRoom* room = BaseChestRoom::InstanceIfCreated();
        if (room && room->chestRoomData) face->SetSprite(room->chestRoomData->ClosedElementSprite());
    }
}

void ChestRoomElement::SetRewarded(const std::shared_ptr<Reward>& reward) {
    revealed_ = true;
    if (eng::Button* b = button.Get()) b->SetInteractable(false);
    Switch(text.Get(), false);
    if (!reward) return;
    if (auto* money = dynamic_cast<MoneyReward*>(reward.get())) {
        auto* bar = ScreensManager::Instance()->GetUniversalScreen<UniversalScreen>();
        CurrencyAnimationSpawnInfo spawn;
        spawn.SpawnPosition = image ? image->transform().position() : transform().position();
        spawn.ShouldOverrideSpawnCount = true;
        // One icon per unit, up to a burst the screen can hold: 500 coins would bury the room.
        spawn.OverridenSpawnCount = std::clamp(reward->Amount(), 1, kMaxFlyingIcons);
        // The room pays what it recorded as owed; the flight holds the reward, not the tile.
        auto pay = [reward] {
            if (BaseChestRoom* room = BaseChestRoom::InstanceIfCreated()) room->PayRevealedMoney(reward);
        };
        // Without a bar there is no flight to wait for, so the owed reward is paid at once.
        if (bar)
            bar->PlayCurrencyAnimation(money->rewardInfo.CurrencyType, spawn, nullptr, pay);
        else
            pay();
    }
    // The flip: the tile narrows to an edge, turns its face, and opens again.
    flip_.Kill();
    if (flipSeconds <= 0.0f) {
        ShowFace(reward);
        return;
    }
    eng::Ref<ChestRoomElement> self(this);
    // Each half gets the same time: a flipSeconds of 0.4 narrows for 0.2 seconds and widens for
    // 0.2.
    const float half = flipSeconds * 0.5f;
    flip_ =
        eng::Tween::Scale(transform(), glm::vec3(0.0f, 1.0f, 1.0f), half)
            .SetEase(eng::Ease::InQuad)
            .OnComplete([self, reward, half] {
                // The tile may be destroyed before the first half ends, so it is reached through
                // the Ref and not through this.
                ChestRoomElement* tile = self.Get();
                if (!tile) return;
                tile->ShowFace(reward);
                // Storing the second half in flip_ lets SetClosed and OnDestroy stop it as they
                // would the first.
                tile->flip_ =
                    eng::Tween::Scale(tile->transform(), glm::vec3(1.0f), half).SetEase(eng::Ease::OutBack);
            });
}

// Needs a reward that is not null; SetRewarded returns early without one. The label is switched on
// only for money, so other rewards show just their icon.
void ChestRoomElement::ShowFace(const std::shared_ptr<Reward>& reward) {
    Switch(background.Get(), true);
    if (eng::Image* face = image.Get()) face->SetSprite(reward->Icon());
    if (dynamic_cast<MoneyReward*>(reward.get())) {
        if (eng::Text* amount = text.Get()) {
            amount->SetText(reward->Text());
            Switch(amount, true);
        }
    }
}

}  // namespace ink
