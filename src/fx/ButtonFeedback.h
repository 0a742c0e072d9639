#pragma once
// The base of the components that answer a button's clicks with feedback (a buzz, a tick). Listen
// adds the click listener; it is taken off again when the component goes, since the button may
// outlive it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ButtonFeedback : public eng::Component {
public:
    void OnDestroy() override;

protected:
    ButtonFeedback() = default;

    // Listens to button, or to the button on this object when it is null (and sets it to that one).
    // Called once, before the first frame tick.
    void Listen(eng::Ref<eng::Button>& button);
    virtual void OnButtonClicked() = 0;

private:
    eng::Fresh<eng::Ref<eng::Button>> listenedButton_;
    eng::Fresh<eng::ListenerId> listener_{0};
};

}  // namespace ink
