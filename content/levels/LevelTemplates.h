#pragma once
// The level templates, registered under "Prefabs/Levels/<Name>"; each root is
// named <Name>, which is the level's name in analytics. Also the arena's own
// templates ("Prefabs/Arena/...").
#include <string>

#include "src/game/LevelType.h"

namespace ink {

void RegisterLevelTemplates();
// The kind of level a registered template builds; Default for a path that is not one of them.
LevelType LevelTemplateType(const std::string& path);

}  // namespace ink
