#pragma once
// IdlePopUp: the passive-income popup of the menu. The video button (three times the income) works at
// once; the plain collect button waits beforeShowTime and then fades in over showTime, so a player
// does not skip the better offer by reflex. IdleController listens to both events and pays.
#include "engine/routines/Routine.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/core/Event.h"
#include "src/ui/PopupBase.h"

namespace ink {

class IdlePopUp : public PopupBase {
public:
    ENG_COMPONENT(IdlePopUp)

    Event<> CollectEvent;
    Event<> CollectIncreaseEvent;

    eng::Ref<eng::Button> collectButton;
    eng::Ref<eng::CanvasGroup> noThanksButtonCanvasGroup;
    eng::Ref<eng::Button> collectIncreaseButton;
    eng::Ref<eng::Text> incomeText;
    float beforeShowTime = 2.0f;  // seconds before the plain collect is usable
    float showTime = 1.0f;        // seconds of its fade-in
    eng::Ref<eng::GameObject> currencySpawnPoint;

    eng::Transform* CurrencySpawnPoint() const {
        return currencySpawnPoint ? &currencySpawnPoint->transform() : nullptr;
    }

    void SetPopUp(int income);
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    void OnCollectDefaultClicked() { CollectEvent.Invoke(); }
    void OnCollectSpecialClicked() { CollectIncreaseEvent.Invoke(); }

private:
    eng::Routine Reveal();
    void RemoveListeners();

    eng::Fresh<eng::ListenerId> collectListener_{0};
    eng::Fresh<eng::ListenerId> increaseListener_{0};
    eng::Fresh<eng::RoutineHandle> reveal_{0};
};

}  // namespace ink
