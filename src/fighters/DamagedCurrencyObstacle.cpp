#include "src/fighters/DamagedCurrencyObstacle.h"

#include "src/ui/FloatingAmount.h"
#include "src/ui/GameCanvas.h"
#include "engine/ui/RectTransform.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/game/GameResourcesManager.h"
#include "src/game/LevelManager.h"
#include "src/game/PaidPickUps.h"
#include "src/ui/ScreensManager.h"
#include "src/ui/UniversalScreen.h"

namespace ink {

void DamagedCurrencyObstacle::Damage() {
    DamagedObstacle::Damage();
    // Copies: the level (and this obstacle) may be gone before the first icon lands. The payment and
    // its record go into the same save write.
    auto credit = [reward = rewardInfo, match = LevelManager::Instance()->CurrentMatch(),
                   name = gameObject().name()] {
        GameResourcesManager::Instance()->CollectReward(&reward);
        PaidPickUps::Record(match, name);
    };
    auto* screens = ScreensManager::Instance();
    auto* bar = screens ? screens->GetUniversalScreen<UniversalScreen>() : nullptr;
    eng::Canvas* canvas = screens ? screens->MainCanvas() : nullptr;
    if (!canvas && bar) canvas = bar->screenCanvas.Get();
    if (!bar || !canvas || rewardInfo.CurrencyValue <= 0) {
        credit();
    } else {
        // The obstacle's place on screen in the canvas's centred coordinates.
        glm::vec3 viewport{0.5f, 0.5f, 0.0f};
        if (eng::Camera* camera = eng::Camera::main())
            viewport = camera->WorldToViewportPoint(transform().position());
        const glm::vec2 size = canvas->rectTransform().size();
        // What it paid, rising from where it broke.
        // On the match screen, which is up while the crates break.
        if (auto* match = screens->GetScreen<GameCanvas>(); match && match->gameObject().activeInHierarchy())
            if (auto* matchRect = match->gameObject().GetComponent<eng::RectTransform>()) {
                const glm::vec2 at = glm::vec2(viewport.x - 0.5f, viewport.y - 0.5f) * matchRect->size();
                FloatingAmount::Spawn(match->gameObject(), at + glm::vec2(0.0f, 80.0f), rewardInfo.CurrencyValue,
                                      rewardInfo.CurrencyType == CurrencyType::Gems ? eng::Rgb(0xB15EFF)
                                                                                    : eng::Rgb(0xFFC93C));
            }
        CurrencyAnimationSpawnInfo spawn;
        spawn.SpawnPosition = {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f,
                               canvas->transform().position().z};
        spawn.IsAnchoredPosition = true;
        spawn.ShouldOverrideSpawnCount = true;
        spawn.OverridenSpawnCount = rewardInfo.CurrencyValue;
        if (useOriginalAnimationSettings)
            bar->PlayCurrencyAnimation(rewardInfo.CurrencyType, spawn, animationSettings, nullptr, credit);
        else
            bar->PlayCurrencyAnimation(rewardInfo.CurrencyType, spawn, nullptr, credit);
    }
    LevelManager::Instance()->CollectCurrency(rewardInfo);
}

}  // namespace ink
