// inkbrawl-soak: self-play over many simulated days with the game killed at random moments and
// started again, checking the saves after every stop. tools/soak runs it; see --help.
#include "content/MainScene.h"
#include "src/sim/Soak.h"

int main(int argc, char** argv) {
    ink::sim::SoakHooks hooks;
    hooks.startGame = [] {
        ink::RegisterContent();
        if (!ink::CheckGameData()) return false;
        ink::BuildMainScene();
        return true;
    };
    return ink::sim::SoakMain(argc, argv, hooks);
}
