#pragma once
#include <string>

#include "engine/ui/Sprite.h"

namespace ink {

class SkinReward;

// Registers every skin's model template ("Skins/<skinId>", built in code from its pieces on the
// fighter's parts), the "Skin" reward file type ({"type": "Skin", "skinId": "..."}) and the skins'
// icons, which are painted from the models themselves.
void RegisterSkinPrefabs();

// The skin's icon: its model on the fighter's upper body. Painted once a process, on a worker from
// RegisterSkinPrefabs on; the first ask waits for it if it is not done yet.
eng::Sprite PaintSkinIcon(const std::string& templatePath);

}  // namespace ink
