#pragma once
// The bar of the player's way across the arena during a match: a marker moves along the track,
// the fill follows it, and the target at the track's end shows what this kind of level ends in.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "src/game/LevelType.h"
#include "src/ui/IScreenComponent.h"
#include "engine/scene/Fresh.h"

namespace ink {

class Level;

struct ProgressLevelInfo {
    ink::LevelType LevelType = ink::LevelType::Default;
    eng::Sprite TargetSprite;
    bool ShouldShowDeathImage = false;
};

class LevelProgressUiController : public eng::Component, public IScreenComponent {
public:
    ENG_COMPONENT(LevelProgressUiController)

    LevelProgressUiController() = default;
    LevelProgressUiController(const LevelProgressUiController&);  // the compiler's, made where the referenced types are complete
    ~LevelProgressUiController() override;

    eng::Ref<eng::RectTransform> containerRect;
    eng::Ref<eng::RectTransform> progressRect;
    eng::Ref<eng::Image> progressFillImage;
    eng::Ref<eng::Image> progressImage;
    eng::Ref<eng::Image> targetImage;
    eng::Ref<eng::Image> deathImage;
    eng::Sprite increaseProgressSprite;
    eng::Sprite decreaseProgressSprite;
    std::vector<ProgressLevelInfo> progressLevelInfos;
    eng::Fresh<float> lastProgress{0.0f};

    void Create() override {}
    void Initialize(std::shared_ptr<ScreenBaseShowInfo>) override {}
    void Show() override;
    void Hide() override;
    void Refresh(float progress);

private:
    void Unsubscribe();
    eng::Fresh<eng::Ref<Level>> subscribedLevel_;
};

}  // namespace ink
