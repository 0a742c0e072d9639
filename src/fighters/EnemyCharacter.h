#pragma once
#include "src/fighters/BotInfo.h"
#include "src/fighters/Character.h"

namespace ink {

// The bot's fighter: also keeps its difficulty record.
class EnemyCharacter : public Character {
public:
    ENG_COMPONENT(EnemyCharacter)

    const ink::BotInfo& BotInfo() const { return botInfo_; }

    // info must be an EnemyInitInfo; anything else is logged and leaves the
    // default difficulty.
    void Init(std::shared_ptr<const CharacterInitInfo> info) override;

private:
    ink::BotInfo botInfo_;
};

}  // namespace ink
