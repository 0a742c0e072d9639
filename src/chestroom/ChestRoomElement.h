#pragma once
// ChestRoomElement: one chest tile of the room. Closed it shows the closed face and can be tapped;
// revealed it flips to the reward's icon (and amount), and a money reward flies to its counter,
// paid when the first coin lands.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/Event.h"
#include "src/economy/Reward.h"

namespace ink {

class ChestRoomElement : public eng::Component {
public:
    ENG_COMPONENT(ChestRoomElement)

    ChestRoomElement() = default;

    Event<ChestRoomElement*> ButtonDownEvent;

    eng::Ref<eng::Text> text;         // the amount of a revealed money reward
    eng::Ref<eng::Image> image;       // the closed face or the reward's icon
    eng::Ref<eng::Image> background;  // behind a revealed tile
    eng::Ref<eng::Button> button;
    float flipSeconds = 0.3f;

    void SetClosed();
    void SetRewarded(const std::shared_ptr<Reward>& reward);
    bool IsRevealed() const { return revealed_; }

    // Wires the buttons as soon as the tree exists, so a tap on the first frame counts.
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowFace(const std::shared_ptr<Reward>& reward);

    eng::Fresh<eng::ListenerId> clickListener_{0};
    eng::Fresh<eng::Tween> flip_;
    eng::Fresh<bool> revealed_{false};
};

}  // namespace ink
