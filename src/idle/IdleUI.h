#pragma once
// IdleUI: the menu's row of upgrade tiles, bound once to IdleController's cards and refreshed whenever
// the controller recomputes them.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fresh.h"
#include "engine/scene/Ref.h"
#include "src/idle/IdleCardTypes.h"
#include "src/idle/IdleCardUI.h"
#include "src/idle/IdleController.h"

namespace ink {

class IdleUI : public eng::Component {
public:
    ENG_COMPONENT(IdleUI)

    std::vector<eng::Ref<IdleCardUI>> idleCards;  // in the cards' positionIndex order
    eng::Fresh<bool> isInited{false};

    void OnEnable() override;
    void OnDisable() override;
    void InitCards(const IdleCards& cards);
    void UpdateCards(const IdleCards& cards);
    IdleCardUI* GetCardForType(IdleCardTypes type) const;
};

}  // namespace ink
