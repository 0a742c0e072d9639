/*
 * Brightens icons by position, so a count of 2 leaves the first two bright and dims the third.
 */
#include "src/chestroom/ChestRoomKeysUI.h"

namespace ink {

void ChestRoomKeysUI::SetKeysCount(int count) {
    for (std::size_t i = 0; i < keysGroups.size(); ++i)
        if (eng::CanvasGroup* group = keysGroups[i].Get())
            group->SetAlpha(static_cast<int>(i) < count ? 1.0f : kSpentAlpha);
}

}  // namespace ink
