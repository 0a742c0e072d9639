#pragma once
// The reward slots along a step progress bar. A slot shows its completeObjects once reached and its
// inProgressObjects before; the slot the bar reaches next also lights its nextObjects, so the
// player sees at a glance what the next match brings.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "src/economy/CurrencyRewardInfo.h"

namespace ink {

class ProgressRewardElementBase : public eng::Component {
public:
    ENG_COMPONENT(ProgressRewardElementBase)

    std::vector<eng::Ref<eng::GameObject>> completeObjects;
    std::vector<eng::Ref<eng::GameObject>> inProgressObjects;
    std::vector<eng::Ref<eng::GameObject>> nextObjects;  // the highlight of the slot reached next

    void Complete(bool shouldGetReward);
    void UnComplete() { SwitchCompletion(false); }
    void SwitchCompletion(bool isCompleted);
    void SwitchNext(bool isNext);
    bool IsCompleted() const { return isCompleted_; }
    virtual void GetReward() {}

private:
    bool isCompleted_ = false;
};

class ChestProgressRewardElement : public ProgressRewardElementBase {
public:
    ENG_COMPONENT(ChestProgressRewardElement)
    std::vector<std::string> availableChestTypes;  // one is drawn at random for the chest screen
    void GetReward() override;
};

// Pays its currency when the first flying piece reaches the currency bar.
class CurrencyProgressRewardElement : public ProgressRewardElementBase {
public:
    ENG_COMPONENT(CurrencyProgressRewardElement)
    CurrencyRewardInfo currencyRewardInfo;
    void GetReward() override;
};

}  // namespace ink
