// inkbrawl-sim: the balance simulator. Plays headless matches of the asked combinations of level,
// bot, drawing accuracy and upgrades on every core, and prints win rates. See --help.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/MainScene.h"
#include "content/levels/LevelTemplates.h"
#include "engine/app/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/save/SaveFiles.h"
#include "src/game/LevelType.h"
#include "src/sim/SimMain.h"

int main(int argc, char** argv) {
    ink::sim::GameHooks hooks;
    hooks.loadContent = [] {
        // Checked under an engine of its own (the skins ask for their manager), on a scratch save
        // folder so that no player's saves are read; the data assets stay cached for the workers.
        eng::SaveFiles::SetFolder(std::filesystem::temp_directory_path() /
                                  ("inkbrawl-sim-check-" + std::to_string(getpid())));
        eng::Engine engine(std::make_unique<eng::ManualClock>());
        ink::RegisterContent();
        const bool ok = ink::CheckGameData();
        eng::SaveFiles::ResetForTests();
        return ok;
    };
    hooks.buildScene = [] { ink::BuildMainScene(); };
    hooks.checkLevel = [](const std::string& name) -> std::string {
        const std::string path = "Prefabs/Levels/" + name;
        if (!eng::Resources::HasTemplate(path)) return "there is no level template of that name";
        if (ink::LevelTemplateType(path) == ink::LevelType::BonusLevel)
            return "a bonus level has no bot to fight";
        return {};
    };
    return ink::sim::SimMain(argc, argv, hooks);
}
