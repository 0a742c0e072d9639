#pragma once
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "src/ui/ScreenBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

// A screen shown above the current one; its close buttons ask the manager to hide it.
class PopupBase : public ScreenBase {
public:
    PopupBase() = default;

    std::vector<eng::Ref<eng::Button>> closeButtons;

    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;
    // Hides this popup through the manager with the default (animated) hide.
    void ClosePopup();

private:
    void RemoveCloseListeners();

    eng::Fresh<std::vector<std::pair<eng::Ref<eng::Button>, eng::ListenerId>>> closeListeners_;
};

}  // namespace ink
