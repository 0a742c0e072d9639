#pragma once
// GameOverDefault: the result of a default or boss level, with the win or lose header and the result
// progress bar, which pays a reward when it reaches one of its slots.
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/ui/results/GameOverScreenBase.h"
#include "src/ui/results/ProgressController.h"

namespace ink {

class GameOverDefault : public GameOverScreenBase {
public:
    ENG_COMPONENT(GameOverDefault)

    GameOverDefault() = default;

    eng::Ref<eng::Image> headerImage;
    eng::Sprite winSprite;
    eng::Sprite loseSprite;
    // The header's words and colours: the result is never told by the picture alone.
    eng::Ref<eng::Text> headerText;
    eng::Color winColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color loseColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Ref<ProgressController> progressController;

    void Create() override;
    void Show() override;
    void SetGameOverPanel(bool isWin);
};

class GameOverBonusLevel : public GameOverScreenBase {
public:
    ENG_COMPONENT(GameOverBonusLevel)
};

}  // namespace ink
