#pragma once

namespace ink {

// The result of the match that just finished.
struct GameOverData {
    bool isWin = false;
};

}  // namespace ink
