/*
 * Adds a win or lose header and a progress bar to the base result screen, running the base step
 * first in both Create and Show. The header is filled separately by SetGameOverPanel.
 */
#include "src/ui/results/GameOverDefault.h"

#include "src/game/GameManager.h"

namespace ink {

void GameOverDefault::Create() {
    GameOverScreenBase::Create();
    if (auto* progress = progressController.Get()) progress->Create();
}

void GameOverDefault::Show() {
    GameOverScreenBase::Show();
    if (auto* progress = progressController.Get()) progress->RefreshProgress();
}

void GameOverDefault::SetGameOverPanel(bool isWin) {
    if (auto* image = headerImage.Get()) {
        image->SetSprite(isWin ? winSprite : loseSprite);
        image->SetColor(isWin ? winColor : loseColor);
    }
    if (auto* text = headerText.Get()) {
        const GameManager* game = GameManager::InstanceIfCreated();
        // Declared outside the choice below so that the reference stays valid until SetText has
        // run.
        const TextSettings defaults;
        const TextSettings& texts = game ? game->TextSettings() : defaults;
        text->SetText(isWin ? texts.Victory : texts.GameOver);
    }
}

}  // namespace ink
