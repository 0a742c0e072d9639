#pragma once
#include "src/game/Level.h"

namespace ink {

// The match controller of bonus levels: no bot, obstacles that pay out, and
// always a win.
class BonusLevel : public Level {
public:
    ENG_COMPONENT(BonusLevel)

    // There is no bot, so the far end of the track is where the player is.
    float EnemyPoint() const override { return PlayerPoint(); }
    void StartMatch() override;
    void FinishLevel(bool isWin) override;
};

}  // namespace ink
