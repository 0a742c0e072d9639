#pragma once
// What a result screen shows: the coins and gems of the match and whether it was won. The paid shares
// are what the arena's pick-ups already credited during the match; the claim leaves them out.
#include "src/ui/ScreenBaseShowInfo.h"

namespace ink {

class GameOverScreenInfo : public ScreenBaseShowInfo {
public:
    int CoinsValue = 0;
    int GemsValue = 0;
    bool IsWin = false;
    int PaidCoinsValue = 0;
    int PaidGemsValue = 0;
};

class RoundOverScreenInfo : public ScreenBaseShowInfo {
public:
    bool IsWin = false;
};

}  // namespace ink
