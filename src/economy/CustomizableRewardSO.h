#pragma once
#include "src/economy/RewardSO.h"

namespace ink {

// A handler-layer reward that adds addData() to handler H.
template <typename H, typename D>
class CustomizableRewardSO : public RewardSO {
public:
    virtual H* handler() const = 0;
    virtual D addData() const = 0;

    void Collect() override {
        if (H* h = handler()) h->AddResource(addData());
    }
};

}  // namespace ink
