#pragma once
// ShopSection: one tab of the shop - its tiles, which one is open, and what a tap on a tile or its
// action button does (preview, buy, watch a video, select, or leave the shop).
#include <vector>

#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/core/Event.h"
#include "src/ui/shop/ShopButton.h"

namespace ink {

class SkinReward;

class ShopSection {
public:
    eng::Ref<eng::GameObject> sectionRoot;  // its tiles are the ShopButtons below it
    eng::Ref<eng::RectTransform> sectionContent;
    eng::Fresh<int> activeButtonIndex{-1};
    eng::Fresh<int> oldButtonIndex{-1};
    eng::Fresh<std::vector<eng::Ref<ShopButton>>> sectionShopButtons;

    Event<SkinReward&> ItemSelected;
    Event<> PlayButtonEent;

    // A copy carries the authored parts only; the listeners belong to the original.
    ShopSection() = default;
    ShopSection(const ShopSection&) = default;
    ShopSection& operator=(const ShopSection&) = delete;

    void EnableSection();
    void DisableSection();
    void OpenButton(int index);
    void CloseCurrentActiveButton();
    int GetShopButtonIndex(const ShopButton& button) const;
    void ShopButton_RootButtonDownEvent(ShopButton& button);
    void ShopButton_ActionButtonDownEvent(ShopButton& button);

private:
    ShopButton* At(int index) const;
};

}  // namespace ink
