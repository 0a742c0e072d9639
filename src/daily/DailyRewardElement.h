#pragma once
// One day of the daily reward screen: its panel, the reward's icon, "Day N" and the reward's text.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace ink {

class DailyRewardScreen;

class DailyRewardElement : public eng::Component {
public:
    ENG_COMPONENT(DailyRewardElement)

    eng::Ref<DailyRewardScreen> screen;
    eng::Ref<eng::Image> panel;
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Text> dayText;
    eng::Ref<eng::Text> infoText;
    // The tick over a day already received.
    eng::Ref<eng::GameObject> receivedMark;
    bool isActive = false;

    void Init(DailyRewardScreen& owner);
    void SetElement(const eng::Sprite& icon, const std::string& day, const std::string& info, bool active,
                    bool received = false);
};

}  // namespace ink
