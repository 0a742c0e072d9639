#pragma once
// MenuCanvas: the main menu. START asks the game to start a match; the settings button opens the
// settings popup. Each show refreshes the level caption ("LEVEL N", N counting every level played
// through to the player's place; the bonus level's own caption on a bonus level) and the location
// row: the location's name over one dot per level, done (with a tick), current (larger, white
// inside its ring) or to come (faint). A dot template has the children "Ring", "Fill" and "Check".
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "src/ui/ScreenBase.h"

namespace ink {

class LocationSettings;

class MenuCanvas : public ScreenBase {
public:
    ENG_COMPONENT(MenuCanvas)

    MenuCanvas() = default;
    MenuCanvas(const MenuCanvas& other);

    eng::Ref<eng::Button> startGameButton;
    eng::Ref<eng::Button> settingsButton;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> locationText;
    // The dots are clones of locationDotTemplate (kept inactive) laid out centred in locationRow.
    eng::Ref<eng::RectTransform> locationRow;
    eng::Ref<eng::GameObject> locationDotTemplate;
    float locationDotSpacing = 84.0f;
    float locationDotSize = 48.0f;
    float currentDotSize = 76.0f;
    eng::Color dotColor = eng::Rgb(0x2EC4B6);
    eng::Color currentDotFill = eng::Rgb(0xFFFFFF);
    eng::Color disabledDotColor = eng::Rgb(0xFFFFFF, 0.45f);

    // How a dot of the location row looks.
    enum class DotState { Completed, Current, Disabled };

    void Show() override;
    void Hide(std::shared_ptr<ScreenBaseHideInfo> data) override;

    void OnStartGameButtonDown();
    void OnSettingsButtonClick();

    void RefreshLevelCaption();
    void RefreshLocationRow();
    // The number of the level at the player's place, from 1: every level of the locations before it
    // plus its index in its own location.
    static int LevelNumber(const LocationSettings& locations, int locationIndex, int levelIndex);
    static DotState DotStateFor(int dotIndex, int currentLevelIndex);

    const std::vector<eng::Ref<eng::GameObject>>& locationDots() const { return locationDots_; }

private:
    void RemoveListeners();
    void StyleDot(eng::GameObject& dot, DotState state) const;

    std::vector<eng::Ref<eng::GameObject>> locationDots_;
    eng::ListenerId startListener_ = 0;
    eng::ListenerId settingsListener_ = 0;
};

}  // namespace ink
