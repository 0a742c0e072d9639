/*
 * Ties a button's click to building the level, from Start until the component is destroyed.
 */
#include "src/fighters/ReloadButton.h"

#include "engine/log/Log.h"
#include "src/game/LevelManager.h"

namespace ink {

void ReloadButton::Start() {
    auto* button = GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Warning("ReloadButton on '{}' has no button to listen to", name());
        return;
    }
    button_ = button;
    // The callback captures nothing and looks up the level manager at each click, so it works with
    // whichever one exists then.
    listener_ = button->AddClickListener([] {
        if (auto* levels = LevelManager::Instance()) levels->CreateLevel();
    });
}

void ReloadButton::OnDestroy() {
    if (auto* button = button_.Get()) button->RemoveClickListener(listener_);
}

}  // namespace ink
