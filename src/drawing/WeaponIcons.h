#pragma once
// The icon of a weapon preset, shown beside the drawing panel: the preset's template drawn as a
// thick gold stroke with a dark outline on a clear 256 px square. Drawn on first use and kept per
// icon path (drawn again should the texture store have been cleared).
#include <string>

#include "engine/ui/Sprite.h"
#include "src/drawing/gesture/GestureInfo.h"

namespace ink {

class WeaponIcons {
public:
    static constexpr int kSize = 256;

    // An invalid sprite (and a log line) when the preset has no template.
    static eng::Sprite Get(const GestureInfo& info);
    // The template drawn into a new texture.
    static eng::TextureId Draw(const GesturePattern& pattern, const std::string& name);
};

}  // namespace ink
