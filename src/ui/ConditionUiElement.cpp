#include "src/ui/ConditionUiElement.h"

#include <algorithm>

#include "src/game/StatisticsManager.h"

namespace ink {

namespace {
int CurrentValue(ConditionUiType type) {
    switch (type) {
        case ConditionUiType::WinsCount:
            return StatisticsManager::Instance().PlayerWinsCount();
        case ConditionUiType::BattlesCount:
            return StatisticsManager::Instance().PlayerBattlesCount();
        case ConditionUiType::None:
            break;
    }
    return -1;
}

bool Met(const ConditionInfo& condition) {
    return CurrentValue(condition.Type) >= condition.TargetValue;
}
}  // namespace

bool ConditionUiElement::IsCondition() const {
    if (currentConditions.empty()) return true;
    // An OR folded into a result that starts true would always hold; "any" is what the switch means.
    if (useOr) return std::any_of(currentConditions.begin(), currentConditions.end(), Met);
    return std::all_of(currentConditions.begin(), currentConditions.end(), Met);
}

void ConditionUiElement::Show() {
    gameObject().SetActive(IsCondition());
}

}  // namespace ink
