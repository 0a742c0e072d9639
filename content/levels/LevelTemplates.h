#pragma once
// The level templates, registered under "Prefabs/Levels/<Name>"; each root is
// named <Name>, which is the level's name in analytics. Also the arena's own
// templates ("Prefabs/Arena/...").
namespace ink {

void RegisterLevelTemplates();

}  // namespace ink
