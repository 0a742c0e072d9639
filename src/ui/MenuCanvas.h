#pragma once
// MenuCanvas: the main menu. START asks the game to start a match; the settings button opens the
// settings popup. Its progress widgets - the player-level caption, the bonus-level bar and the
// location row - refresh delayToRefreshProgress after each show, so the player sees them move.
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "src/ui/ScreenBase.h"
#include "engine/scene/Fresh.h"

namespace ink {

class ProgressController;
class PlayerLevelUiController;

class MenuCanvas : public ScreenBase {
public:
    ENG_COMPONENT(MenuCanvas)

    MenuCanvas() = default;
    MenuCanvas(const MenuCanvas&);  // the compiler's, made where the referenced types are complete

    eng::Ref<eng::Button> startGameButton;
    eng::Ref<eng::Button> settingsButton;
    eng::Ref<eng::Button> shopButton;
    eng::Ref<eng::Button> missionsButton;  // the daily missions popup
    eng::Ref<ProgressController> progressController;  // the bonus-level bar
    eng::Ref<PlayerLevelUiController> levelUiController;
    float delayToRefreshProgress = 0.5f;

    bool IsBonusLevelCompleted() const;

    void Create() override;
    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void OnStartGameButtonDown();
    void OnSettingsButtonClick();
    void OnShopButtonClick();
    void OnMissionsButtonClick();

private:
    void RemoveListeners();

    eng::Fresh<eng::ListenerId> startListener_{0};
    eng::Fresh<eng::ListenerId> settingsListener_{0};
    eng::Fresh<eng::ListenerId> shopListener_{0};
    eng::Fresh<eng::ListenerId> missionsListener_{0};
};

}  // namespace ink
