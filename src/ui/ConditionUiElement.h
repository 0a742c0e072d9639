#pragma once
// ConditionUiElement: a part of a screen shown only while the player's statistics meet its
// conditions, checked each time the screen shows. Every condition must hold; with useOr, at least
// one of them (an empty list always holds).
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "src/ui/IScreenComponent.h"

namespace ink {

enum class ConditionUiType : int { None = 0, WinsCount = 1, BattlesCount = 2 };

struct ConditionInfo {
    ConditionUiType Type = ConditionUiType::None;
    int TargetValue = 0;
};

class ConditionUiElement : public eng::Component, public IScreenComponent {
public:
    ENG_COMPONENT(ConditionUiElement)

    std::vector<ConditionInfo> currentConditions;
    bool useOr = false;

    bool IsCondition() const;

    void Create() override {}
    void Show() override;
    void Initialize(std::shared_ptr<ScreenBaseShowInfo>) override {}
    void Hide() override {}
};

}  // namespace ink
