#pragma once
// ClaimRewardButton: one claim button of a choose-reward panel. Show hands it a click handler and
// fades it in after delayToShowButton (scaled seconds); the handler is live from Show on, during
// the delay and the fade too. Hide takes back every handler it added; the alpha stays as it was.
//
//   claim->Show([this] { DefaultRewardClicked(); });
//   ...
//   claim->Hide();
#include <functional>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEvent.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ClaimRewardButton : public eng::Component {
public:
    ENG_COMPONENT(ClaimRewardButton)

    ClaimRewardButton() = default;

    // Default to the button and canvas group on this object and to its own transform.
    eng::Ref<eng::Button> claimButton;
    eng::Ref<eng::GameObject> currencySpawnPoint;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    float delayToShowButton = 0.0f;    // scaled seconds before the fade-in
    float buttonShowDuration = 0.25f;  // seconds of the fade-in

    eng::Fresh<std::vector<eng::ListenerId>> clickCallbacks;
    eng::Fresh<eng::Tween> activeTweener;
    eng::Fresh<eng::RoutineHandle> delayRoutine{0};

    void Show(std::function<void()> clickCallback);
    void Hide();
    // Runs the button's click listeners as a tap would.
    void SimulateClick();
    void StopAll();

    // Where currency granted by this button starts flying.
    eng::Transform& CurrencyPoint() const;
    eng::Button* ClaimButton() const;
    eng::CanvasGroup* Group() const;
    // Some handler of this button is listening.
    bool IsOffered() const { return !clickCallbacks.empty(); }

    void OnDestroy() override;
};

}  // namespace ink
