#pragma once
// ChestRoomScreen: the chest room's popup. It shows the tiles, the row of keys left in the stage,
// the best reward's picture, the video offer once a stage's keys are spent, and CONTINUE after the
// last one; taps go to BaseChestRoom and the screen follows its events. Shown by
// BaseChestRoom::OpenChestRoom; OnClosed is raised a second after the room closes.
#include <vector>

#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/chestroom/ChestRoomElement.h"
#include "src/chestroom/ChestRoomKeysUI.h"
#include "src/chestroom/ChestRoomRewardedPanel.h"
#include "src/core/Event.h"
#include "src/ui/PopupBase.h"

namespace ink {

class ChestRoomScreen : public PopupBase {
public:
    ENG_COMPONENT(ChestRoomScreen)

    static constexpr float kClosedDelay = 1.0f;

    ChestRoomScreen() = default;

    Event<> OnClosed;

    eng::Ref<eng::Image> bestRewardImage;
    eng::Ref<ChestRoomKeysUI> chestRoomKeys;
    eng::Ref<ChestRoomRewardedPanel> chestRoomRewardedPanel;
    eng::Ref<eng::Button> continueButton;
    std::vector<eng::Ref<ChestRoomElement>> chestRoomElements;  // at least 9: three stages of three
    eng::Fresh<eng::Ref<ChestRoomElement>> lastPushedElement;

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void Element_ButtonDownEvent(ChestRoomElement* element);
    void ChestOpened(const std::shared_ptr<Reward>& reward);
    void OnBaseSlotsIsOver();
    void OnSlotsAdded();
    void OnAdditionalSlotsIsOver();
    void RewardedButtonDown();
    void CloseChestRoom();
    void OnChestRoomClose();

private:
    void Subscribe();
    void Unsubscribe();
    void SwitchKeys(bool on);
    void SwitchContinue(bool on);

    eng::Fresh<bool> subscribed_{false};
    eng::Fresh<eng::ListenerId> continueListener_{0};
};

}  // namespace ink
