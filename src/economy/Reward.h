#pragma once
// A reward asset: what the game hands to the player (an amount of a currency, a chest, a skin). Screens
// show and grant rewards through this interface without knowing their kind. Assets are shared for the
// run (see RewardAssets): writing Amount is seen by every holder and is not saved.
#include <string>

#include "engine/ui/Sprite.h"
#include "src/economy/RewardType.h"

namespace ink {

class Reward {
public:
    virtual ~Reward() = default;

    virtual RewardType GetRewardType() const = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual eng::Sprite Icon() const = 0;
    // The short text shown on the reward.
    virtual std::string Text() const = 0;
    // Grants the given amount.
    virtual void Collect(int value) = 0;
    // Grants the reward as authored.
    virtual void Collect() = 0;
    // The text for a given amount, while a counter animates towards it.
    virtual std::string GetText(int amount) const = 0;
    virtual std::string InfoText() const = 0;

protected:
    Reward() = default;
    Reward(const Reward&) = default;
    Reward& operator=(const Reward&) = default;
};

}  // namespace ink
